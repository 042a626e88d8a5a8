// The platform layer, the bottom of the game: the screen, the controls and the menu program.
// One header, one implementation per platform (console.cpp, desktop.cpp), chosen by the
// build; nothing above this layer knows which one it runs on.
#ifndef GALLERY_SYSTEM_PLATFORM_H
#define GALLERY_SYSTEM_PLATFORM_H

#include <SDL.h>

#include "system/buttons.h"

// The 320x240 surface every screen draws on: opened by OpenScreen, closed by SDL_Quit in
// ExitToMenu. Lives for the whole run.
extern SDL_Surface* Screen;

// Depth asked of SDL_SetVideoMode: the display's own on the console (16 bpp there);
// 16 on a desktop so that what a desktop or a test sees is what the console shows.
extern const int SCREEN_DEPTH;

// Set by start-up when the title is first shown. Before it, the only way to the hand-off
// is a fatal start-up failure.
extern int TitleReached;

// Called by main before anything else, with the command line.
void PreparePlatform(int argc, char** argv);

// Called by InitSystem before SDL_Init. On a desktop with no display and no SDL video
// driver chosen, says so and ends the process, rather than letting SDL draw in the terminal.
void CheckDisplay();

// Called by InitSystem once SDL is up: opens the 320x240 Screen (on a desktop, a window
// carrying the game's name). Returns the Screen, or no surface when the mode cannot be set.
SDL_Surface* OpenScreen();

// Called by every screen once its frame is drawn: shows the Screen.
void FlipScreen();

// Called by InitSystem once joystick 0 is open. On a desktop, installs the event filter
// that turns keys and a gamepad into the console's button numbers and notes close requests.
// On the console, does nothing: the joystick's events reach the game untouched.
void InstallControls();

// Called by the main loop after HandleEvents: ends the game with status 0 if the window
// was asked to close. Never called from inside SDL's event pump.
void EndOnCloseRequest();

// The hand-off to the console's menu program: shuts SDL down, changes to the menu's
// directory and replaces the process. On a desktop there is no menu program: it shuts SDL
// down and ends the process, with status 0 once the title has been reached, 1 before that
// (a fatal start-up failure). When the console's menu program cannot start, the process
// ends with a failure status: SDL is down by then and nothing more can be shown.
void ExitToMenu();

#endif
