// libFuzzer target: the bitmap font loader and the text writer on any image.
//
// Bytes: [0] depth (8, 16, 24 or 32 bpp) and channel order, [1..2] width (0 to 1023),
// [3] height (0 to 63), [4..5] pen position, [6] length of a text, then the text, then the
// pixels row by row (zeros where the bytes run out). LoadFont gets the image; when it gives
// a font, a fixed line and the fuzz text are written with it onto a 16-bit screen.
#include <SDL.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "media/bitmap_font.h"

static SDL_Surface* Screen16 = nullptr;

static SDL_Surface* MakeImage(int depth, bool reversed, int width, int height)
{
    Uint32 red = 0, green = 0, blue = 0;
    switch (depth) {
    case 16:
        red = 0xF800;
        green = 0x07E0;
        blue = 0x001F;
        break;
    case 24:
    case 32:
        red = 0xFF0000;
        green = 0x00FF00;
        blue = 0x0000FF;
        break;
    default:
        break;
    }
    if (reversed) std::swap(red, blue);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, red, green, blue, 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7) return 0;
    static const int depths[4] = {8, 16, 24, 32};
    int depth = depths[data[0] & 3];
    bool reversed = (data[0] & 4) != 0;
    int width = (data[1] | data[2] << 8) & 1023;
    int height = data[3] & 63;
    int penX = (int)data[4] * 2 - 100;
    int penY = (int)data[5] - 40;
    size_t at = 7;
    size_t textLength = data[6];
    if (textLength > size - at) textLength = size - at;
    std::string text((const char*)data + at, textLength);
    at += textLength;

    if (!Screen16) Screen16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* image = MakeImage(depth, reversed, width, height);
    if (!image || !Screen16) return 0;
    SDL_LockSurface(image);
    for (int row = 0; row < height && at < size; ++row) {
        size_t rowBytes = (size_t)width * image->format->BytesPerPixel;
        size_t take = rowBytes < size - at ? rowBytes : size - at;
        if (take) memcpy((Uint8*)image->pixels + row * image->pitch, data + at, take);
        at += take;
    }
    SDL_UnlockSurface(image);

    Font* font = LoadFont(image);
    if (!font) return 0;
    DrawText(Screen16, font, penX, penY, "You scored -12 !\"#$%&'()*+,-./0123456789:;<=>?@ AZ az ~");
    DrawText(Screen16, font, penX, penY, text.c_str());
    SDL_FreeSurface(font->surface);
    delete font;
    return 0;
}
