// What the page's SDL stand-ins (sdl_stand_ins.cpp) add to SDL's calls: the inputs the page
// queues itself (its on-screen buttons, its gamepads, taps and clicks on the screen) reach
// the event filter as SDL events of their own.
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
