// The desktop's window behind the game's Screen.
#ifndef GALLERY_SYSTEM_DESKTOP_SCREEN_H
#define GALLERY_SYSTEM_DESKTOP_SCREEN_H

#include <SDL.h>

// Called by OpenScreen, and by whatever switches the window (windowed or full screen, with
// SDL_FULLSCREEN among extraFlags). Windowed, the window is WindowScale times 320x240 (less
// where the display is smaller); on the whole screen it is the display's size, the picture
// at the largest whole scale that fits, centred on black. The window takes the display's own
// depth. The Screen stays 320x240 at 16 bits: SDL's video surface itself when the window is
// just that, else a surface of ours, kept with its pixels and address across re-openings,
// that each flip scales into the window. Returns the window, or none when the mode cannot
// be set.
SDL_Surface* OpenWindow(Uint32 extraFlags);

// Called by OpenScreen on sdl12-compat, before the window opens: where a compositing
// manager runs and the X display has a 32-bit TrueColor visual with the usual red, green and
// blue (an alpha channel above them), asks SDL 2 for it (SDL_VIDEO_X11_WINDOW_VISUALID,
// unless the player set it). sdl12-compat's texture has an alpha channel, and shown in a
// window with one it is copied, not converted. Nothing without X (x11/desktop_visual.cpp;
// no_x11/ where the build has no Xlib).
void PreferVisualWithAlpha();

// The event filter of the desktop, installed by InstallControls: a mouse button's position in
// the window becomes the Screen pixel under it (left of or above the picture, below 0, as
// Sint16 values in SDL's Uint16 fields), then the event goes through TranslateEvent, whose
// answer it returns.
int FilterWindowEvent(const SDL_Event* event);

// For the tests only (the game itself never asks): what OpenWindow made.
// The video surface the window shows: the Screen itself, or what each flip scales it into.
SDL_Surface* GameWindow();
// The window's pixels per Screen pixel, each way, and where the picture's top left lies in
// the window.
int WindowPictureScale();
SDL_Rect WindowPicture();

#endif
