/*
 * Gives tests access to surfaces at the level of raw pixel values, whatever the depth. Reads,
 * writes and comparisons share one address calculation, and the depth decides how many bytes form
 * a value. Single-pixel calls lock the surface themselves, while whole-area loops lock once and
 * use the unlocked reader. Functions that make a surface hand it to the caller to free, and those
 * that refer to Screen need it open.
 */
#include "support/pixels.h"

#include <stdio.h>
#include <string.h>

#include "system/screen.h"

// The pitch counts bytes, padding included: with a pitch of 640 and 2 bytes a pixel, (3, 2) lies
// at 2 * 640 + 3 * 2 = 1286. Coordinates are not checked against the surface.
static Uint8* PixelAddress(SDL_Surface* surface, int x, int y)
{
    return (Uint8*)surface->pixels + y * surface->pitch + x * surface->format->BytesPerPixel;
}

// The caller must hold the lock, since pixels may not be valid without it.
static Uint32 ReadLocked(SDL_Surface* surface, int x, int y)
{
    const Uint8* p = PixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *(const Uint16*)p;
    // No integer type is three bytes wide, so the value is put together by hand: bytes 11 22 33
    // (hex) give 0x332211 on a little-endian machine and 0x112233 on a big-endian one.
    case 3:
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (Uint32)(p[0] << 16 | p[1] << 8 | p[2])
                                               : (Uint32)(p[0] | p[1] << 8 | p[2] << 16);
    default:
        return *(const Uint32*)p;
    }
}

Uint32 PixelAt(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    Uint32 value = ReadLocked(surface, x, y);
    SDL_UnlockSurface(surface);
    return value;
}

void PutPixel(SDL_Surface* surface, int x, int y, Uint32 value)
{
    SDL_LockSurface(surface);
    Uint8* p = PixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
    case 1:
        *p = (Uint8)value;
        break;
    case 2:
        *(Uint16*)p = (Uint16)value;
        break;
    case 3:
        // Mirrors the byte order of ReadLocked, so a value written here reads back the same.
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            p[0] = (Uint8)(value >> 16);
            p[1] = (Uint8)(value >> 8);
            p[2] = (Uint8)value;
        } else {
            p[0] = (Uint8)value;
            p[1] = (Uint8)(value >> 8);
            p[2] = (Uint8)(value >> 16);
        }
        break;
    default:
        *(Uint32*)p = value;
        break;
    }
    SDL_UnlockSurface(surface);
}

SDL_Color SurfaceColour(SDL_Surface* surface, int x, int y)
{
    SDL_Color colour = {0, 0, 0, 0};
    SDL_GetRGB(PixelAt(surface, x, y), surface->format, &colour.r, &colour.g, &colour.b);
    return colour;
}

SDL_Color ScreenColour(int x, int y)
{
    return SurfaceColour(Screen, x, y);
}

bool SameColour(SDL_Color a, SDL_Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

Uint32 ScreenValue(Uint8 r, Uint8 g, Uint8 b)
{
    return SDL_MapRGB(Screen->format, r, g, b);
}

Uint32 ScreenValue(SDL_Color colour)
{
    return ScreenValue(colour.r, colour.g, colour.b);
}

bool IsKeyedOut(SDL_Surface* surface, int x, int y)
{
    // The flag is tested first because the colorkey field has a value even when no key is set.
    return (surface->flags & SDL_SRCCOLORKEY) && PixelAt(surface, x, y) == surface->format->colorkey;
}

static SDL_Surface* NewLike(SDL_Surface* surface)
{
    SDL_PixelFormat* f = surface->format;
    SDL_Surface* made = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                             f->Bmask, f->Amask);
    // Paletted pixels are only indexes, so without the same palette they would stand for other
    // colours. Deeper formats have no palette.
    if (f->palette) SDL_SetColors(made, f->palette->colors, 0, f->palette->ncolors);
    return made;
}

SDL_Surface* CopySurface(SDL_Surface* surface)
{
    SDL_Surface* copy = NewLike(surface);
    SDL_LockSurface(surface);
    // Row by row, because the two pitches can differ; only the pixels of a row are copied, not its
    // padding.
    for (int y = 0; y < surface->h; ++y)
        memcpy((Uint8*)copy->pixels + y * copy->pitch, (Uint8*)surface->pixels + y * surface->pitch,
               surface->w * surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    return copy;
}

SDL_Surface* CopyOfScreen()
{
    return SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
}

SDL_Surface* BlankLikeScreen(Uint32 fill)
{
    SDL_Surface* surface = NewLike(Screen);
    SDL_FillRect(surface, NULL, fill);
    return surface;
}

std::string FirstDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect skip)
{
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            // The right and bottom edges are outside: x = 10 with w = 5 skips columns 10 to 14.
            if (skip.w && x >= skip.x && x < skip.x + skip.w && y >= skip.y && y < skip.y + skip.h) continue;
            Uint32 pa = PixelAt(a, x, y), pb = PixelAt(b, x, y);
            if (pa != pb) {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d): 0x%x against 0x%x", x, y, pa, pb);
                return text;
            }
        }
    return "";
}

// One scan serves both questions: it returns the count of differing pixels, or the smallest
// differing x when leftmost is set. The area must lie inside both surfaces.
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
                // Rows are scanned from the top, so a lower row can still hold a smaller x.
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

std::vector<Uint8> RgbRows(SDL_Surface* surface)
{
    std::vector<Uint8> rgb;
    // Three bytes a pixel: 320x240 reserves 230400.
    rgb.reserve((size_t)surface->w * surface->h * 3);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(ReadLocked(surface, x, y), surface->format, &r, &g, &b);
            rgb.insert(rgb.end(), {r, g, b});
        }
    SDL_UnlockSurface(surface);
    return rgb;
}

void SaveScreen(const std::string& path)
{
    SDL_SaveBMP(Screen, path.c_str());
}
