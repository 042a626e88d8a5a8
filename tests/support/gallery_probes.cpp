/*
 * Reads surfaces pixel by pixel and compares raw values without converting them, so compared
 * surfaces must share one format. The copies and blanks built here take theirs from Screen, which
 * must exist first. Each new surface is the caller's to free.
 */
#include "support/gallery_probes.h"

#include "gallery/playfield.h"
#include "media/BitmapFont.h"
#include "shell/startup.h"
#include "system/platform.h"

SDL_Surface* CopyOfScreen()
{
    return SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
}

SDL_Surface* BlankLikeScreen()
{
    SDL_PixelFormat* f = Screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, Screen->w, Screen->h, f->BitsPerPixel, f->Rmask,
                                f->Gmask, f->Bmask, f->Amask);
}

static Uint32 ReadLocked(SDL_Surface* surface, int x, int y)
{
    // pitch counts bytes and may include padding, so the row is found in bytes before the cast to
    // pixel size.
    Uint8* row = (Uint8*)surface->pixels + y * surface->pitch;
    switch (surface->format->BytesPerPixel) {
    case 1: return row[x];
    case 2: return ((Uint16*)row)[x];
    case 3: return row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16;
    default: return ((Uint32*)row)[x];
    }
}

Uint32 RawPixel(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    Uint32 value = ReadLocked(surface, x, y);
    SDL_UnlockSurface(surface);
    return value;
}

Uint32 ScreenValue(Uint8 r, Uint8 g, Uint8 b)
{
    return SDL_MapRGB(Screen->format, r, g, b);
}

bool IsKeyedOut(SDL_Surface* surface, int x, int y)
{
    return (surface->flags & SDL_SRCCOLORKEY) && RawPixel(surface, x, y) == surface->format->colorkey;
}

// area is not clipped, so it must lie inside both surfaces.
static int CompareArea(SDL_Surface* a, SDL_Surface* b, SDL_Rect area, bool leftmost)
{
    int count = 0;
    int left = -1;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (ReadLocked(a, x, y) != ReadLocked(b, x, y)) {
                ++count;
                // Rows are scanned top down, so a lower row can still move left: differences at x
                // 50, then 20, give 20.
                if (left < 0 || x < left) left = x;
            }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return leftmost ? left : count;
}

int CountDifferences(SDL_Surface* a, SDL_Surface* b, SDL_Rect area)
{
    return CompareArea(a, b, area, false);
}

int LeftmostDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect area)
{
    return CompareArea(a, b, area, true);
}

SDL_Surface* RoomWithText(const char* text, int x, int y)
{
    SDL_Surface* surface = BlankLikeScreen();
    SDL_BlitSurface(RoomLayer0, NULL, surface, NULL);
    // A null text leaves the bare room, the picture to compare a written line against.
    if (text) DrawText(surface, ScoreFont, x, y, text);
    return surface;
}
