/*
 * Watches the game's flips and identifies what a surface shows. SDL_Flip is defined here under its
 * real name, so a flip by the game first updates the counter, then runs the observer, then reaches
 * SDL. The pixel helpers work on raw values in the surface's own format. Picture recognition loads
 * four backdrops once through the game's loader and picks the one sharing the most pixels.
 */
#include "support/screens_support.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>


#include "media/images.h"

int FlipCount = 0;
std::function<void()> FlipObserver;

// Link-time stand-in for SDL_Flip: the game's code calls the real name.
extern "C" int SDL_Flip(SDL_Surface* screen) {
    // Counted before the observer runs, so during the first flip the observer already reads 1.
    ++FlipCount;
    if (FlipObserver) FlipObserver();
    typedef int (*FlipFunction)(SDL_Surface*);
    // RTLD_NEXT finds the next definition after this one, which is SDL's; calling SDL_Flip by name
    // would come straight back here. The static keeps the lookup to one.
    static FlipFunction realFlip = (FlipFunction)dlsym(RTLD_NEXT, "SDL_Flip");
    return realFlip(screen);
}

Uint32 PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    int bytes = surface->format->BytesPerPixel;
    Uint8* p = (Uint8*)surface->pixels + y * surface->pitch + x * bytes;
    Uint32 value = 0;
    switch (bytes) {
    case 1: value = *p; break;
    case 2: value = *(Uint16*)p; break;
    case 3: value = p[0] | p[1] << 8 | p[2] << 16; break;
    default: value = *(Uint32*)p; break;
    }
    SDL_UnlockSurface(surface);
    return value;
}

// The caller frees the copy. The palette goes along because paletted pixels are only indexes into
// it.
SDL_Surface* CopySurface(SDL_Surface* surface) {
    SDL_PixelFormat* f = surface->format;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, f->BitsPerPixel,
                                             f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (f->palette) SDL_SetColors(copy, f->palette->colors, 0, f->palette->ncolors);
    SDL_LockSurface(surface);
    // Each surface is stepped by its own pitch, as rows may be padded differently.
    for (int y = 0; y < surface->h; ++y)
        memcpy((Uint8*)copy->pixels + y * copy->pitch, (Uint8*)surface->pixels + y * surface->pitch,
               surface->w * f->BytesPerPixel);
    SDL_UnlockSurface(surface);
    return copy;
}

// Scans from the top row down and left to right, so the first difference is the topmost one, and
// the leftmost in that row. Only sizes are checked; values are compared raw, so the formats must
// agree.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect skip) {
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            if (skip.w && x >= skip.x && x < skip.x + skip.w && y >= skip.y && y < skip.y + skip.h)
                continue;
            Uint32 pa = PixelAt(a, x, y), pb = PixelAt(b, x, y);
            if (pa != pb) {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d): 0x%x against 0x%x", x, y, pa, pb);
                return text;
            }
        }
    return "";
}

std::string PictureOn(SDL_Surface* surface) {
    if (!surface) return "none";
    // Loaded once; plain pointers so that they stay reachable to the end of the process.
    static const char* const names[4] = {"title", "intro", "instructions", "splash"};
    static SDL_Surface* pictures[4];
    // The first entry doubles as the mark that loading is done.
    if (!pictures[0]) {
        for (int i = 0; i < 4; ++i) {
            // Index 0 gives "media/title_320.png" and index 3 "media/splash.png".
            std::string path = std::string("media/") + names[i] + (i < 3 ? "_320.png" : ".png");
            // The loader's result arrives in the global Backdrop, so the game's own picture is
            // kept here and restored after each load.
            SDL_Surface* held = Backdrop;
            LoadBackdrop(path.c_str());
            pictures[i] = Backdrop;
            Backdrop = held;
        }
    }
    std::string best = "other";
    long bestSame = 0;
    for (int i = 0; i < 4; ++i) {
        SDL_Surface* p = pictures[i];
        // Pixels are compared byte for byte, which needs the same size and depth.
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
        if (same > bestSame) {
            bestSame = same;
            best = names[i];
        }
    }
    if (getenv("SCREENS_DEBUG")) fprintf(stderr, "best %s %ld\n", best.c_str(), bestSame);
    // Whole-number form of the share: a 320x240 surface needs 61440 equal pixels out of 76800.
    return bestSame * 10 >= (long)surface->w * surface->h * 8 ? best : "other";
}
