/*
 * Brings up enough of the real game for a test: dummy drivers, screen, fonts and interference
 * strip, in that order. Set-up failures it detects print a message and abort, so no test runs on a
 * half-open game. Input is imitated with button events or a hand-built mouse event.
 */
#include "support/test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

#include "media/bitmap_font.h"
#include "media/static_animation.h"
#include "shell/startup.h"
#include "system/button_events.h"
#include "system/menu_hand_off.h"
#include "system/screen.h"

void UseDummyDrivers()
{
    // The last argument 0 keeps a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void OpenTestScreen()
{
    UseDummyDrivers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        abort();
    }
    Screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!Screen) {
        fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        abort();
    }
}

void LoadTestFonts()
{
    // The paths are relative, so the working directory must contain media/.
    TextFont = LoadFont(IMG_Load("media/Ftext.png"));
    ScoreFont = LoadFont(IMG_Load("media/Fscore.png"));
    if (!TextFont || !ScoreFont) {
        fprintf(stderr, "test fonts did not load\n");
        abort();
    }
}

void OpenTestGame()
{
    OpenTestScreen();
    LoadTestFonts();
    LoadStaticAnimation();
    TitleReached = 1;
}

void PushButton(int button, bool down)
{
    PushButtonEvent(button, down);
}

void TapButton(int button)
{
    // Both events are pushed before the game handles either.
    PushButton(button, true);
    PushButton(button, false);
}

SDL_Event MousePressEvent(int x, int y, Uint8 button)
{
    SDL_Event event;
    // Zeroed first, so fields not set below hold 0.
    SDL_memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.x = (Uint16)x;
    event.button.y = (Uint16)y;
    return event;
}
