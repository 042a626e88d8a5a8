/*
 * Turns the running game's globals into values a test can compare. Slots are looked up in Targets
 * and in a fixed button table, and a surface is recognised by counting the pixels it shares with
 * each backdrop in the game's list. Those backdrops come in through the game's own loader on the
 * first recognition and stay in a static array for later calls.
 */
#include "support/game_probes.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/pictures.h"
#include "support/pixels.h"
#include "system/buttons.h"

int ActiveTargets()
{
    int active = 0;
    for (int slot = 1; slot <= 9; ++slot) active += Targets[slot]->active;
    return active;
}

int AimButton(int slot)
{
    // Slots run row by row from the top left: 1 is up-left, 5 the click, 9 down-right. Entry 0
    // only fills the place, as the range check below keeps it from being returned.
    static const int buttons[10] = {-1,           BUTTON_UP_LEFT, BUTTON_UP,        BUTTON_UP_RIGHT, BUTTON_LEFT,
                                    BUTTON_CLICK, BUTTON_RIGHT,   BUTTON_DOWN_LEFT, BUTTON_DOWN,     BUTTON_DOWN_RIGHT};
    return slot >= 1 && slot <= 9 ? buttons[slot] : BUTTON_CLICK;
}

// "media/title_320.png" is the title.
static std::string BackdropName(const char* path)
{
    std::string name = strrchr(path, '/') + 1;
    return name.substr(0, name.find_first_of("_."));
}

std::string PictureOn(SDL_Surface* surface)
{
    if (!surface) return "none";
    // The backdrops of the game's list, loaded once; plain pointers so that they stay
    // reachable to the end of the process.
    static SDL_Surface* pictures[GAME_PICTURE_COUNT];
    static bool loaded = false;
    if (!loaded) {
        for (int i = 0; i < GAME_PICTURE_COUNT; ++i) {
            if (!GamePictures[i].backdrop) continue;
            // LoadBackdrop leaves its result in the global Backdrop, so the game's own picture is
            // set aside and put back.
            SDL_Surface* held = Backdrop;
            LoadBackdrop(GamePictures[i].path);
            pictures[i] = Backdrop;
            Backdrop = held;
        }
        loaded = true;
    }
    std::string best = "other";
    long bestSame = 0;
    for (int i = 0; i < GAME_PICTURE_COUNT; ++i) {
        SDL_Surface* p = pictures[i];
        if (!p || p->w != surface->w || p->h != surface->h ||
            p->format->BytesPerPixel != surface->format->BytesPerPixel)
            continue;
        int bytes = p->format->BytesPerPixel;
        long same = 0;
        SDL_LockSurface(surface);
        for (int y = 0; y < p->h; ++y) {
            const Uint8* rowP = (const Uint8*)p->pixels + y * p->pitch;
            const Uint8* rowS = (const Uint8*)surface->pixels + y * surface->pitch;
            for (int x = 0; x < p->w; ++x) same += memcmp(rowP + x * bytes, rowS + x * bytes, bytes) == 0;
        }
        SDL_UnlockSurface(surface);
        // Strictly more, so the earlier picture wins a tie.
        if (same > bestSame) {
            bestSame = same;
            best = BackdropName(GamePictures[i].path);
        }
    }
    if (getenv("SCREENS_DEBUG")) fprintf(stderr, "best %s %ld\n", best.c_str(), bestSame);
    // On 320x240, 76800 pixels, at least 61440 must match.
    return bestSame * 10 >= (long)surface->w * surface->h * 8 ? best : "other";
}

// The caller owns the surface; a null text leaves the bare room.
SDL_Surface* RoomWithText(const char* text, int x, int y)
{
    SDL_Surface* surface = BlankLikeScreen();
    SDL_BlitSurface(RoomLayer0, NULL, surface, NULL);
    if (text) DrawText(surface, ScoreFont, x, y, text);
    return surface;
}
