// Aiming with a mouse on a desktop: which way a click pushes the stick.
#ifndef GALLERY_SYSTEM_POINTER_AIM_H
#define GALLERY_SYSTEM_POINTER_AIM_H

#include <SDL.h>

// Called by TranslateEvent for a mouse button press. While a game is played (AimWithPointer),
// a left click gives the stick's button towards the slot whose area holds it, or else the
// nearest one: a direction, or the stick click for the centre. Otherwise -1.
int StickForClick(const SDL_MouseButtonEvent& click);

#endif
