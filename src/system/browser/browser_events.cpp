// The page's events: keys through the shared event filter, which emscripten's SDL has no
// place for, and what the page measures and reads itself (its on-screen buttons, its
// gamepads, taps and clicks on the screen) as the console's button presses.
#include <SDL.h>
#include <emscripten.h>

#include "system/browser/browser_pushed_events.h"
#include "system/buttons.h"
#include "system/controls.h"

// The next event emscripten's SDL produced (keys, clicks, touches, gamepads), or 0 when
// there is none.
EM_JS(int, PollPageEvent, (SDL_Event* event), {
    return SDL.pollEvent(event);
});

// What the page itself queued in Module.pageInputs (page_input.js), oldest first.
enum PageInput { NO_INPUT = 0, BUTTON_PRESS = 1, BUTTON_RELEASE = 2, SCREEN_TAP = 3 };

// Takes the oldest page input: its kind, with the console button (press, release) or the
// screen pixel x, y (tap) in first and second. NO_INPUT when none is waiting.
EM_JS(int, TakePageInput, (int* first, int* second), {
    var input = Module.pageInputs && Module.pageInputs.shift();
    if (!input) return 0;
    HEAP32[first >> 2] = input[1];
    HEAP32[second >> 2] = input[2] || 0;
    return input[0];
});

// Browsers report the = and - keys by their key codes, which emscripten's SDL passes on.
static SDLKey PageKey(SDLKey key)
{
    if (key == 187) return SDLK_EQUALS;
    if (key == 189) return SDLK_MINUS;
    return key;
}

// The filter for what only a page has (its own key codes); the rest goes through the
// shared one. Pointers and gamepads are the page's own (page_input.js, gamepads.js), which
// measure from the canvas's rectangle and know the browsers' standard pad layout: the
// same devices as emscripten's SDL reads them are dropped. Returns 1 for an event the game
// should see.
static int TranslatePageEvent(SDL_Event* event)
{
    switch (event->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        return 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event->key.keysym.sym = PageKey(event->key.keysym.sym);
        return TranslateEvent(event);
    default:
        return TranslateEvent(event);
    }
}

// A page input as the presses a key or a click would make: a button through the shared
// push, a tap on the screen as a left click there (which aims and fires during play).
static void ApplyPageInput(int kind, int first, int second)
{
    if (kind == BUTTON_PRESS || kind == BUTTON_RELEASE) {
        if (first >= 0 && first < BUTTON_COUNT) PushButtonEvent(first, kind == BUTTON_PRESS);
        return;
    }
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = first;
    click.button.y = second;
    TranslateEvent(&click);
}

// The game's one way to read events: the filter runs here, around emscripten's queue.
extern "C" int SDL_PollEvent(SDL_Event* event)
{
    for (;;) {
        if (TakePushedEvent(event)) return 1;
        int first = 0, second = 0;
        int kind = TakePageInput(&first, &second);
        if (kind != NO_INPUT) {
            ApplyPageInput(kind, first, second);
            continue;
        }
        if (!PollPageEvent(event)) return 0;
        if (TranslatePageEvent(event)) return 1;
    }
}
