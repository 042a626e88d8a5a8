// The page's inputs: its own buttons, taps and typed characters, and its key codes, through
// the shared event filter.
#include <SDL.h>
#include <stdint.h>

#include "system/browser/sdl_stand_ins.h"
#include "system/button_events.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/player_input.h"

// Browsers report the = and - keys by their key codes, which emscripten's SDL passes on.
static SDLKey PageKey(SDLKey key)
{
    if (key == 187) return SDLK_EQUALS;
    if (key == 189) return SDLK_MINUS;
    return key;
}

// A page input as the presses a key or a click would make: a button through the shared
// push, a typed character as a key's, a tap on the screen as a left click there (which aims
// and fires during play).
static void ApplyPageInput(const SDL_UserEvent& input)
{
    int first = (int)(intptr_t)input.data1;
    int second = (int)(intptr_t)input.data2;
    if (input.code == BUTTON_PRESS || input.code == BUTTON_RELEASE) {
        if (first >= 0 && first < BUTTON_COUNT) PushButtonEvent(first, input.code == BUTTON_PRESS);
        return;
    }
    // A character from the name field comes as a typed key's does, on name entry only.
    if (input.code == TYPED) {
        if (!TypingWithKeys()) return;
        SDL_Event typed = {};
        typed.type = SDL_USEREVENT;
        typed.user.type = SDL_USEREVENT;
        typed.user.code = first;
        PushGameEvent(&typed);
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

// The filter for what only a page has (its own inputs, its own key codes); the rest goes
// through the shared one. Pointers and gamepads are the page's own (page_input.js,
// gamepads.js), which measure from the canvas's rectangle and know the browsers' standard
// pad layout: the same devices as emscripten's SDL reads them are dropped. Returns 1 for an
// event the game should see.
static int TranslatePageEvent(void*, SDL_Event* event)
{
    switch (event->type) {
    case PAGE_INPUT_EVENT:
        ApplyPageInput(event->user);
        return 0;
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

// SDL_PollEvent's stand-in runs the filter on the page's inputs and on each event
// emscripten's SDL produced.
void InstallControls()
{
    SDL_SetEventFilter(TranslatePageEvent, NULL);
}
