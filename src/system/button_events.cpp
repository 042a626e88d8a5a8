// Button presses made by the platform, pushed into SDL's queue past its event filter.
#include "system/button_events.h"

#include <string.h>

// Set while pushing, so that an SDL that filters pushed events lets ours through.
static bool Pushing = false;

void PushGameEvent(SDL_Event* event)
{
    Pushing = true;
    SDL_PushEvent(event);
    Pushing = false;
}

void PushButtonEvent(int button, bool down)
{
    SDL_Event event;
    // memset: emscripten's SDL headers leave SDL_memset to a library the page does not have.
    memset(&event, 0, sizeof event);
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = (Uint8)button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    PushGameEvent(&event);
}

bool PushingGameEvent()
{
    return Pushing;
}
