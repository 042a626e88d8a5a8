// The SDL 1.2 calls that emscripten's SDL lacks or gets wrong, under SDL's own names, so
// that the layers above call SDL exactly as on the console, a file per concern: waits
// (stand_in_waits.cpp), error text (stand_in_errors.cpp), surfaces and blits
// (stand_in_surfaces.cpp), cursors (stand_in_cursors.cpp), the event queue and filter
// (stand_in_events.cpp) and readers over open files (stand_in_readers.cpp). emscripten's SDL
// is a JavaScript emulation: it forgets SDL's error text, keeps every surface on a canvas of
// its own (a colour key there does nothing, and a frame costs a canvas call per blit), has
// no cursors, no event filter (its headers have SDL 1.3's) and one queue for pushed and
// produced events, and makes readers only from a file's name or from memory.
//
// They call nothing of the game's: the page's own work (its filter, its pictures, its
// canvas) calls into them, and the filter comes back only through SDL_SetEventFilter, as on
// a desktop. This header holds what they add to SDL's calls: the inputs the page queues
// itself (its on-screen buttons, its gamepads, taps and clicks on the screen) reach the
// event filter as SDL events of their own, and the flip's wait is put off.
#ifndef GALLERY_SYSTEM_BROWSER_SDL_STAND_INS_H
#define GALLERY_SYSTEM_BROWSER_SDL_STAND_INS_H

#include <SDL.h>

// SDL_PollEvent makes each page input (page_input.js), oldest first, after the pushed events
// and before emscripten's, into an event of this type for the filter set by
// SDL_SetEventFilter: user.code is its kind, user.data1 and user.data2 its two numbers (as
// intptr_t), the console button for a press or release, the screen pixel x, y for a tap,
// the character for one typed in the page's name field. SDL_USEREVENT itself carries typed
// characters.
const Uint32 PAGE_INPUT_EVENT = SDL_USEREVENT + 1;
enum PageInput { NO_INPUT = 0, BUTTON_PRESS = 1, BUTTON_RELEASE = 2, SCREEN_TAP = 3, TYPED = 4 };

// The flip's wait for the next pass, put off (OweWait, with the emscripten_get_now time it
// ends) so that an SDL_Delay right after it sleeps both in one go, as one hand-back to the
// browser in place of two; anything else pays it first (PayWait). Either way the game wakes
// when it would have.
void OweWait(double until);
void PayWait();

#endif
