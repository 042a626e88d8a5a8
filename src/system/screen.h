// The console's 320x240 screen, as every platform gives it to the game.
#ifndef GALLERY_SYSTEM_SCREEN_H
#define GALLERY_SYSTEM_SCREEN_H

#include <SDL.h>

// The 320x240 surface every screen draws on: opened by OpenScreen, closed by SDL_Quit in
// ExitToMenu. Lives for the whole run.
extern SDL_Surface* Screen;

// Depth asked of SDL_SetVideoMode for the Screen: what the console shows (16 bits), so
// that what a desktop or a test sees is what the console shows.
extern const int SCREEN_DEPTH;

// Called by InitSystem once SDL is up: opens the 320x240 Screen. Returns the Screen, or no
// surface when the mode cannot be set.
SDL_Surface* OpenScreen();

// Called by every screen once its frame is drawn: shows the Screen, at most 60 times a
// second where the platform keeps the console's pace.
void FlipScreen();

#endif
