// The one way the platform hands the game a console button it made from another device: an
// event in SDL's queue that the platform's own event filter lets through.
#ifndef GALLERY_SYSTEM_BUTTON_EVENTS_H
#define GALLERY_SYSTEM_BUTTON_EVENTS_H

#include <SDL.h>

// Puts the press (down) or release of a console button in SDL's queue, as joystick 0's
// button event, as every filter does for the keys, pads and clicks it translates (and the
// tests for the presses they script).
void PushButtonEvent(int button, bool down);

// Puts an event the platform made (a typed character) in SDL's queue, past the filter.
void PushGameEvent(SDL_Event* event);

// True while PushButtonEvent or PushGameEvent is pushing: an SDL that runs pushed events
// through the filter (the page's stand-in) must let them through untouched.
bool PushingGameEvent();

#endif
