// The page's events: keys, gamepads and clicks through the shared event filter, which
// emscripten's SDL has no place for.
#include <SDL.h>
#include <emscripten.h>

#include "system/browser/browser_pushed_events.h"
#include "system/controls.h"

// The next event the page produced (keys, clicks, gamepads), or 0 when there is none.
EM_JS(int, PollPageEvent, (SDL_Event* event), {
    return SDL.pollEvent(event);
});

// Browsers report the = and - keys by their key codes, which emscripten's SDL passes on.
static SDLKey PageKey(SDLKey key)
{
    if (key == 187) return SDLK_EQUALS;
    if (key == 189) return SDLK_MINUS;
    return key;
}

// The filter for what only a page has (its own key codes, touches); the rest, clicks
// included, goes through the shared one. Returns 1 for an event the game should see.
static int TranslatePageEvent(SDL_Event* event)
{
    switch (event->type) {
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event->key.keysym.sym = PageKey(event->key.keysym.sym);
        return TranslateEvent(event);
    default:
        return TranslateEvent(event);
    }
}

// The game's one way to read events: the filter runs here, around emscripten's queue.
extern "C" int SDL_PollEvent(SDL_Event* event)
{
    for (;;) {
        if (TakePushedEvent(event)) return 1;
        if (!PollPageEvent(event)) return 0;
        if (TranslatePageEvent(event)) return 1;
    }
}
