// The events pushed in the page (the button presses the event filter makes of keys and
// clicks), kept apart from the page's own events as SDL 1.2 keeps them.
#ifndef GALLERY_SYSTEM_BROWSER_PUSHED_EVENTS_H
#define GALLERY_SYSTEM_BROWSER_PUSHED_EVENTS_H

#include <SDL.h>

// Called by SDL_PollEvent before it reads the page's queue: takes the oldest pushed event
// into event. False when none is waiting.
bool TakePushedEvent(SDL_Event* event);

#endif
