#include "support/test_support.h"

#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

#include "media/BitmapFont.h"
#include "media/static_animation.h"
#include "shell/startup.h"
#include "system/platform.h"

void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void OpenTestScreen() {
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

void LoadTestFonts() {
    TextFont = LoadFont(IMG_Load("media/Ftext.png"));
    ScoreFont = LoadFont(IMG_Load("media/Fscore.png"));
    if (!TextFont || !ScoreFont) {
        fprintf(stderr, "test fonts did not load\n");
        abort();
    }
}

void OpenTestGame() {
    OpenTestScreen();
    LoadTestFonts();
    LoadStaticAnimation();
    TitleReached = 1;
}

void PushButton(int button, bool down) {
    SDL_Event event;
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = (Uint8)button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void TapButton(int button) {
    PushButton(button, true);
    PushButton(button, false);
}

SDL_Color SurfaceColour(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    Uint8* row = (Uint8*)surface->pixels + y * surface->pitch;
    Uint32 pixel = 0;
    switch (surface->format->BytesPerPixel) {
    case 1: pixel = row[x]; break;
    case 2: pixel = ((Uint16*)row)[x]; break;
    case 3: pixel = row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16; break;
    default: pixel = ((Uint32*)row)[x]; break;
    }
    SDL_UnlockSurface(surface);
    SDL_Color colour = {0, 0, 0, 0};
    SDL_GetRGB(pixel, surface->format, &colour.r, &colour.g, &colour.b);
    return colour;
}

SDL_Color ScreenColour(int x, int y) { return SurfaceColour(Screen, x, y); }

void SaveScreen(const std::string& path) { SDL_SaveBMP(Screen, path.c_str()); }

std::string MakeTempDir() {
    char pattern[] = "/tmp/gallery-test-XXXXXX";
    char* made = mkdtemp(pattern);
    if (!made) abort();
    return made;
}
