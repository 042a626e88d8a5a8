// The events the game pushes in the page: SDL_PushEvent, apart from the page's own queue.
#include "system/browser/browser_pushed_events.h"

// SDL 1.2 hands pushed events to the game past the filter; emscripten's SDL keeps one queue
// for both. The button presses the filter pushes wait here, apart, and come out first.
static const int PUSHED_CAPACITY = 64;
static SDL_Event Pushed[PUSHED_CAPACITY];
static int PushedFirst = 0;
static int PushedCount = 0;

extern "C" int SDL_PushEvent(SDL_Event* event)
{
    if (PushedCount == PUSHED_CAPACITY) return -1;
    Pushed[(PushedFirst + PushedCount) % PUSHED_CAPACITY] = *event;
    PushedCount += 1;
    return 0;
}

bool TakePushedEvent(SDL_Event* event)
{
    if (PushedCount == 0) return false;
    *event = Pushed[PushedFirst];
    PushedFirst = (PushedFirst + 1) % PUSHED_CAPACITY;
    PushedCount -= 1;
    return true;
}
