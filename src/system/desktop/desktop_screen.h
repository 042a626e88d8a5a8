// The desktop's window behind the game's Screen.
#ifndef GALLERY_SYSTEM_DESKTOP_SCREEN_H
#define GALLERY_SYSTEM_DESKTOP_SCREEN_H

#include <SDL.h>

// Called by OpenScreen, and by whatever switches the window (windowed or full screen, with
// SDL_FULLSCREEN among extraFlags): opens the 320x240 window, at the display's own depth
// where that is not the Screen's 16 bits. The Screen stays 16 bits; it is SDL's video surface
// itself when the window is of that depth, else a surface of ours that keeps its pixels and
// address across re-openings. Returns the window, or none when the mode cannot be set.
SDL_Surface* OpenWindow(Uint32 extraFlags);

// The video surface the window shows: the Screen itself, or what each flip copies it into.
SDL_Surface* GameWindow();

#endif
