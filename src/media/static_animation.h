// The flickering interference patch at the bottom of the menu screens.
#ifndef GALLERY_MEDIA_STATIC_ANIMATION_H
#define GALLERY_MEDIA_STATIC_ANIMATION_H

#include <SDL.h>

extern SDL_Surface* StaticStrip;  // four 94x59 frames side by side
extern int StaticTick;            // step within the 200-step cycle, shared by all screens
extern int StaticFrame;           // frame drawn, 0 to 3

// Called once at start-up, after the splash.
void LoadStaticAnimation();

// Called once per frame by each menu screen: one step of the cycle, drawn at (115, 196).
void DrawStaticAnimation();

#endif
