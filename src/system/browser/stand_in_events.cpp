// SDL 1.2's event queue as the game sees it: pushed events apart and first, then the page's
// own inputs and emscripten's events through the filter, which emscripten's SDL lacks (its
// headers have SDL 1.3's).
#include <SDL.h>
#include <emscripten.h>
#include <stdint.h>

#include "system/browser/sdl_stand_ins.h"

// SDL 1.2 hands pushed events to the game past the filter; emscripten's SDL keeps one queue
// for both. The button presses the filter pushes wait here, apart, and come out first.
// The filter runs only once they are all taken (SDL_PollEvent), and one event makes at most
// four, so the queue never fills; were it to, the push fails as SDL 1.2's does.
static const int PUSHED_CAPACITY = 64;
static SDL_Event Pushed[PUSHED_CAPACITY];
static int PushedFirst = 0;
static int PushedCount = 0;

extern "C" int SDL_PushEvent(SDL_Event* event)
{
    if (PushedCount == PUSHED_CAPACITY) {
        SDL_SetError("Event queue is full");
        return -1;
    }
    Pushed[(PushedFirst + PushedCount) % PUSHED_CAPACITY] = *event;
    PushedCount += 1;
    return 0;
}

// The oldest pushed event into event; false when none is waiting.
static bool TakePushedEvent(SDL_Event* event)
{
    if (PushedCount == 0) return false;
    *event = Pushed[PushedFirst];
    PushedFirst = (PushedFirst + 1) % PUSHED_CAPACITY;
    PushedCount -= 1;
    return true;
}

// Takes the oldest input the page queued itself (Module.pageInputs, page_input.js): its
// kind, with its two numbers in first and second. NO_INPUT when none is waiting.
EM_JS(int, TakePageInput, (int* first, int* second), {
    var input = Module.pageInputs && Module.pageInputs.shift();
    if (!input) return 0;
    HEAP32[first >> 2] = input[1];
    HEAP32[second >> 2] = input[2] || 0;
    return input[0];
});

// The next event emscripten's SDL produced (keys, clicks, touches, gamepads), or 0 when
// there is none.
// clang-format off
EM_JS(int, PollPageEvent, (SDL_Event* event), {
    return SDL.pollEvent(event);
});
// clang-format on

// The filter runs in SDL_PollEvent on each event the page produced, as SDL 1.2 runs its own
// on each event it produces itself.
static SDL_EventFilter Filter = NULL;
static void* FilterData = NULL;

extern "C" void SDL_SetEventFilter(SDL_EventFilter filter, void* userdata)
{
    Filter = filter;
    FilterData = userdata;
}

// The game's one way to read events: the pushed ones first, then the page's own inputs,
// then emscripten's queue, the last two through the filter, which so always finds the
// pushed queue empty.
extern "C" int SDL_PollEvent(SDL_Event* event)
{
    for (;;) {
        if (TakePushedEvent(event)) return 1;
        int first = 0, second = 0;
        int kind = TakePageInput(&first, &second);
        if (kind != NO_INPUT) {
            SDL_Event input = {};
            input.type = PAGE_INPUT_EVENT;
            input.user.type = PAGE_INPUT_EVENT;
            input.user.code = kind;
            input.user.data1 = (void*)(intptr_t)first;
            input.user.data2 = (void*)(intptr_t)second;
            *event = input;
        } else if (!PollPageEvent(event)) {
            return 0;
        }
        if (!Filter || Filter(FilterData, event)) return 1;
    }
}
