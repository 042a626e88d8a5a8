// Start-up, the main-loop pass, and the handles that live for the whole run.
#ifndef GALLERY_SHELL_STARTUP_H
#define GALLERY_SHELL_STARTUP_H

#include <SDL.h>

// The 320x240 display surface, created by InitSystem, closed by SDL_Quit in ExitToMenu.
extern SDL_Surface* Screen;

// Brings up SDL, the screen, joystick 0 and the audio device, loads the music, effects and
// fonts and starts the music. A fatal failure takes the hand-off to the menu program.
void InitSystem();

// The start-up sequence of main: the start-up line, the seed, the score table, InitSystem,
// the picture check, the splash, the title. Leaves the game ready for its first pass.
void StartUp();

// One pass of the main loop: volume, events, gallery update, screen, 6 ms.
void MainLoopPass();

#endif
