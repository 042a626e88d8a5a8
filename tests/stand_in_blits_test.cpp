// The page's surfaces and blits (src/system/browser/stand_in_surfaces.cpp), built for this
// machine and set against SDL 1.2's own on the same fixtures, pixel by pixel: only the
// page's slow test would otherwise see them. The cases are what the game does with them:
// 16-bit blits with and without a colour key, clipped by either surface and by the
// destination's clip rectangle, pieces cut from a sheet, pictures decoded as 32-bit RGBA
// converted to the Screen's format, fills, and the Screen's colour of each 16-bit value.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "system/picture_decoding.h"
#include "system/screen.h"

// The stand-ins under names of their own, so that SDL 1.2's stay beside them; in a namespace
// of their own, so that their file's helpers meet none of this file's.
#define SDL_CreateRGBSurface StandIn_CreateRGBSurface
#define SDL_FreeSurface StandIn_FreeSurface
#define SDL_LockSurface StandIn_LockSurface
#define SDL_UnlockSurface StandIn_UnlockSurface
#define SDL_MapRGB StandIn_MapRGB
#define SDL_GetRGB StandIn_GetRGB
#define SDL_SetColors StandIn_SetColors
#define SDL_SetColorKey StandIn_SetColorKey
#define SDL_UpperBlit StandIn_UpperBlit
#define SDL_FillRect StandIn_FillRect
#define SDL_ConvertSurface StandIn_ConvertSurface
#define SDL_DisplayFormat StandIn_DisplayFormat
#define SDL_DisplayFormatAlpha StandIn_DisplayFormatAlpha
#define ColourKeyOf StandIn_ColourKeyOf
namespace stand_in {
#include "system/browser/stand_in_surfaces.cpp"
}
#undef SDL_CreateRGBSurface
#undef SDL_FreeSurface
#undef SDL_LockSurface
#undef SDL_UnlockSurface
#undef SDL_MapRGB
#undef SDL_GetRGB
#undef SDL_SetColors
#undef SDL_SetColorKey
#undef SDL_UpperBlit
#undef SDL_FillRect
#undef SDL_ConvertSurface
#undef SDL_DisplayFormat
#undef SDL_DisplayFormatAlpha
#undef ColourKeyOf

namespace {

struct Format {
    int depth;
    Uint32 r, g, b, a;
};
// The Screen's, and the page's decoded pictures' (bytes R, G, B, A).
const Format RGB565 = {16, 0xF800, 0x07E0, 0x001F, 0};
const Format RGBA32 = {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};

Uint32 RawAt(SDL_Surface* surface, int x, int y)
{
    const Uint8* row = (const Uint8*)surface->pixels + y * surface->pitch;
    return surface->format->BytesPerPixel == 2 ? ((const Uint16*)row)[x] : ((const Uint32*)row)[x];
}

void PutRaw(SDL_Surface* surface, int x, int y, Uint32 value)
{
    Uint8* row = (Uint8*)surface->pixels + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        ((Uint16*)row)[x] = (Uint16)value;
    else
        ((Uint32*)row)[x] = value;
}

// A surface made by SDL 1.2 and its like made by the stand-ins, holding the same values.
struct Pair {
    SDL_Surface* sdl;
    SDL_Surface* ours;
};

// Values that mix every bit, a third of them the key (with any alpha, which the key ignores).
Pair MakePair(const Format& format, int w, int h, Uint32 seed, Uint32 key)
{
    Pair pair = {
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format.depth, format.r, format.g, format.b, format.a),
        stand_in::StandIn_CreateRGBSurface(SDL_SWSURFACE, w, h, format.depth, format.r, format.g, format.b, format.a)};
    Uint32 value = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            value = value * 1664525u + 1013904223u;
            Uint32 pixel = (value >> 8) % 3 == 0 ? (key & ~format.a) | (value & format.a) : value;
            if (format.depth == 16) pixel &= 0xFFFF;
            PutRaw(pair.sdl, x, y, pixel);
            PutRaw(pair.ours, x, y, pixel);
        }
    return pair;
}

void FreePair(Pair pair)
{
    SDL_FreeSurface(pair.sdl);
    stand_in::StandIn_FreeSurface(pair.ours);
}

// The first pixel where the two differ, "" when none does.
std::string FirstDifference(const Pair& pair)
{
    if (pair.sdl->w != pair.ours->w || pair.sdl->h != pair.ours->h) return "sizes differ";
    for (int y = 0; y < pair.sdl->h; ++y)
        for (int x = 0; x < pair.sdl->w; ++x)
            if (RawAt(pair.sdl, x, y) != RawAt(pair.ours, x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): SDL " +
                       std::to_string(RawAt(pair.sdl, x, y)) + ", stand-in " + std::to_string(RawAt(pair.ours, x, y));
    return "";
}

const SDL_Rect WHOLE = {0, 0, 0, 0};  // w == 0: no rectangle (NULL)

struct BlitCase {
    const char* name;
    bool keyed;
    SDL_Rect source;       // WHOLE for NULL
    SDL_Rect destination;  // WHOLE for NULL; w and h are ignored by the blit
    SDL_Rect clip;         // the destination's clip rectangle; WHOLE for all of it
};

// 9x7 onto 12x10, in the Screen's format, with magenta as the key.
const BlitCase BLITS[] = {
    {"whole, unkeyed", false, WHOLE, WHOLE, WHOLE},
    {"whole, keyed", true, WHOLE, WHOLE, WHOLE},
    {"placed inside", true, WHOLE, {2, 1, 0, 0}, WHOLE},
    {"past the right and bottom", true, WHOLE, {7, 6, 1, 1}, WHOLE},
    {"past the left and top", true, WHOLE, {-4, -3, 1, 1}, WHOLE},
    {"entirely off", true, WHOLE, {12, 0, 1, 1}, WHOLE},
    {"entirely off to the left", true, WHOLE, {-9, 2, 1, 1}, WHOLE},
    {"part of the source", true, {2, 1, 4, 3}, {5, 5, 0, 0}, WHOLE},
    {"part of the source, unkeyed", false, {2, 1, 4, 3}, {5, 5, 0, 0}, WHOLE},
    {"source rectangle past its surface", true, {6, 4, 10, 10}, {1, 1, 0, 0}, WHOLE},
    {"source rectangle left of its surface", true, {-3, -2, 6, 5}, {4, 4, 0, 0}, WHOLE},
    {"source rectangle of nothing", true, {3, 3, 0, 0}, {1, 1, 0, 0}, WHOLE},
    {"clipped by the destination's clip", true, WHOLE, {1, 1, 0, 0}, {3, 2, 5, 4}},
    {"clip rectangle missed", true, WHOLE, {0, 0, 0, 0}, {10, 8, 2, 2}},
    {"clipped on every side", false, {-1, -1, 11, 9}, {-2, -2, 0, 0}, {1, 1, 9, 7}},
};

TEST(StandInBlits, SixteenBitBlitsGiveSdlsPixelsAndRectangle)
{
    for (const BlitCase& test : BLITS) {
        SCOPED_TRACE(test.name);
        Uint32 key = 0xF81F;
        Pair source = MakePair(RGB565, 9, 7, 1, key);
        Pair target = MakePair(RGB565, 12, 10, 2, 0x0000);
        if (test.keyed) {
            // As the game keys its pictures; the stand-in has no run-length form.
            ASSERT_EQ(SDL_SetColorKey(source.sdl, SDL_SRCCOLORKEY | SDL_RLEACCEL, key), 0);
            ASSERT_EQ(stand_in::StandIn_SetColorKey(source.ours, SDL_SRCCOLORKEY | SDL_RLEACCEL, key), 0);
        }
        if (test.clip.w) {
            SDL_SetClipRect(target.sdl, &test.clip);
            target.ours->clip_rect = test.clip;
        }
        SDL_Rect from = test.source, sdlTo = test.destination, ourTo = test.destination;
        const bool whole = test.source.w == 0 && test.source.h == 0 && test.source.x == 0;
        const bool anywhere = test.destination.x == 0 && test.destination.y == 0 && test.destination.w == 0;
        int sdlResult = SDL_UpperBlit(source.sdl, whole ? NULL : &from, target.sdl, anywhere ? NULL : &sdlTo);
        from = test.source;
        int ourResult =
            stand_in::StandIn_UpperBlit(source.ours, whole ? NULL : &from, target.ours, anywhere ? NULL : &ourTo);
        EXPECT_EQ(ourResult, sdlResult);
        EXPECT_EQ(FirstDifference(target), "");
        if (!anywhere) {
            // What was drawn, and where, even when nothing was.
            EXPECT_EQ(ourTo.w, sdlTo.w);
            EXPECT_EQ(ourTo.h, sdlTo.h);
            EXPECT_EQ(ourTo.x, sdlTo.x);
            EXPECT_EQ(ourTo.y, sdlTo.y);
        }
        FreePair(source);
        FreePair(target);
    }
}

// A decoded picture (32-bit, with alpha that the conversion drops) keyed and converted to
// the Screen's format, then a piece cut from it as the game cuts its sheets.
TEST(StandInBlits, PicturesConvertAndCutAsSdlDoes)
{
    Uint32 key = 0xFFFF00FF;  // magenta, opaque
    Pair picture = MakePair(RGBA32, 11, 6, 3, key);
    SDL_SetColorKey(picture.sdl, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(picture.sdl->format, 255, 0, 255));
    stand_in::StandIn_SetColorKey(picture.ours, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                                  stand_in::StandIn_MapRGB(picture.ours->format, 255, 0, 255));
    Pair screen = MakePair(RGB565, 1, 1, 4, 0);
    Pair converted = {SDL_ConvertSurface(picture.sdl, screen.sdl->format, SDL_SWSURFACE),
                      stand_in::StandIn_ConvertSurface(picture.ours, screen.ours->format, SDL_SWSURFACE)};
    ASSERT_TRUE(converted.sdl && converted.ours);
    EXPECT_EQ(FirstDifference(converted), "");
    // The key comes over too, in the new format.
    EXPECT_EQ(converted.ours->flags & SDL_SRCCOLORKEY, converted.sdl->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(stand_in::StandIn_ColourKeyOf(converted.ours), converted.sdl->format->colorkey);
    // The source keeps its key.
    EXPECT_EQ(picture.ours->flags & SDL_SRCCOLORKEY, picture.sdl->flags & SDL_SRCCOLORKEY);

    SDL_Rect area = {3, 1, 5, 4};
    Pair piece = {SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, 16, 0xF800, 0x07E0, 0x001F, 0),
                  stand_in::StandIn_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, 16, 0xF800, 0x07E0, 0x001F, 0)};
    SDL_SetColorKey(converted.sdl, 0, 0);
    stand_in::StandIn_SetColorKey(converted.ours, 0, 0);
    SDL_Rect sdlArea = area, ourArea = area;
    SDL_UpperBlit(converted.sdl, &sdlArea, piece.sdl, NULL);
    stand_in::StandIn_UpperBlit(converted.ours, &ourArea, piece.ours, NULL);
    EXPECT_EQ(FirstDifference(piece), "");
    FreePair(piece);
    FreePair(converted);
    FreePair(screen);
    FreePair(picture);
}

TEST(StandInBlits, FillsGiveSdlsPixels)
{
    struct FillCase {
        const char* name;
        SDL_Rect rect;  // WHOLE for NULL
        SDL_Rect clip;  // WHOLE for all of the surface
    };
    const FillCase fills[] = {
        {"all", WHOLE, WHOLE},
        {"inside", {2, 3, 4, 2}, WHOLE},
        {"past the edges", {-3, -2, 20, 4}, WHOLE},
        {"off", {12, 12, 3, 3}, WHOLE},
        {"clipped", {1, 1, 9, 9}, {4, 2, 3, 5}},
        {"all of the clip", WHOLE, {4, 2, 3, 5}},
    };
    for (const FillCase& test : fills) {
        SCOPED_TRACE(test.name);
        Pair target = MakePair(RGB565, 10, 8, 5, 0);
        if (test.clip.w) {
            SDL_SetClipRect(target.sdl, &test.clip);
            target.ours->clip_rect = test.clip;
        }
        SDL_Rect sdlRect = test.rect, ourRect = test.rect;
        bool all = test.rect.w == 0;
        EXPECT_EQ(stand_in::StandIn_FillRect(target.ours, all ? NULL : &ourRect, 0x1234),
                  SDL_FillRect(target.sdl, all ? NULL : &sdlRect, 0x1234));
        EXPECT_EQ(FirstDifference(target), "");
        FreePair(target);
    }
}

// The page's canvas takes each Screen value's colour from SDL_GetRGB, and the game maps its
// colours with SDL_MapRGB.
TEST(StandInBlits, ColoursOfTheScreensValuesAreSdls)
{
    Pair screen = MakePair(RGB565, 1, 1, 6, 0);
    for (Uint32 value = 0; value < 65536; ++value) {
        Uint8 r, g, b, ourR, ourG, ourB;
        SDL_GetRGB(value, screen.sdl->format, &r, &g, &b);
        stand_in::StandIn_GetRGB(value, screen.ours->format, &ourR, &ourG, &ourB);
        ASSERT_EQ((ourR << 16) | (ourG << 8) | ourB, (r << 16) | (g << 8) | b) << "value " << value;
    }
    for (int colour = 0; colour < 256; colour += 5) {
        Uint8 c = (Uint8)colour, d = (Uint8)(255 - colour);
        ASSERT_EQ(stand_in::StandIn_MapRGB(screen.ours->format, c, d, c), SDL_MapRGB(screen.sdl->format, c, d, c));
    }
    FreePair(screen);
}

}  // namespace
