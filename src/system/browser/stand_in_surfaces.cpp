// SDL 1.2's surfaces and blits, which emscripten's SDL keeps on canvases of their own (a
// colour key there does nothing, and a frame costs a canvas call per blit). They must give
// SDL 1.2's pixels exactly: tests/stand_in_blits_test.cpp builds this file for the host and
// compares it with SDL 1.2's own.
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "system/picture_decoding.h"
#include "system/screen.h"

// The game's surfaces, in the game's own memory as on the console: blits are copies
// honouring the colour key, the Screen is 16-bit as on the console, and the page's canvas
// gets the part of the frame that changed at each flip (browser_screen.cpp).

// A mask's lowest bit and the bits it drops from an 8-bit channel, as SDL notes them.
static void NoteMask(Uint32 mask, Uint8& shift, Uint8& loss)
{
    shift = 0;
    loss = 8;
    if (!mask) return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        --loss;
    }
}

extern "C" SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask,
                                             Uint32 Bmask, Uint32 Amask)
{
    int bytes = depth <= 16 ? 2 : 4;
    if (width < 0 || height < 0) return NULL;
    SDL_Surface* surface = (SDL_Surface*)calloc(1, sizeof(SDL_Surface));
    SDL_PixelFormat* format = (SDL_PixelFormat*)calloc(1, sizeof(SDL_PixelFormat));
    // A surface of no pixels still gets a pixel's memory: calloc may answer NULL for none,
    // which would read as out of memory.
    size_t count = (size_t)width * height;
    void* pixels = calloc(count ? count : 1, bytes);
    if (!surface || !format || !pixels) {
        free(surface);
        free(format);
        free(pixels);
        SDL_SetError("Out of memory");
        return NULL;
    }
    if (!Rmask && !Gmask && !Bmask) {
        // SDL's defaults: the console's layout at 16 bits, bytes R, G, B at 32.
        Rmask = bytes == 2 ? 0xF800 : 0x000000FF;
        Gmask = bytes == 2 ? 0x07E0 : 0x0000FF00;
        Bmask = bytes == 2 ? 0x001F : 0x00FF0000;
    }
    format->BitsPerPixel = (Uint8)(bytes * 8);
    format->BytesPerPixel = (Uint8)bytes;
    format->Rmask = Rmask;
    format->Gmask = Gmask;
    format->Bmask = Bmask;
    format->Amask = Amask;
    NoteMask(Rmask, format->Rshift, format->Rloss);
    NoteMask(Gmask, format->Gshift, format->Gloss);
    NoteMask(Bmask, format->Bshift, format->Bloss);
    NoteMask(Amask, format->Ashift, format->Aloss);
#ifdef __EMSCRIPTEN__
    format->refcount = 1;
#endif
    surface->flags = flags & ~(Uint32)SDL_SRCCOLORKEY;
    surface->format = format;
    surface->w = width;
    surface->h = height;
    surface->pitch = width * bytes;
    surface->pixels = pixels;
    surface->clip_rect.w = (Uint16)width;
    surface->clip_rect.h = (Uint16)height;
    surface->refcount = 1;
    return surface;
}

extern "C" void SDL_FreeSurface(SDL_Surface* surface)
{
    if (!surface || --surface->refcount > 0) return;
    free(surface->pixels);
    free(surface->format);
    free(surface);
}

// The pixels are always in memory.
extern "C" int SDL_LockSurface(SDL_Surface*)
{
    return 0;
}

extern "C" void SDL_UnlockSurface(SDL_Surface*) {}

extern "C" Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 red, Uint8 green, Uint8 blue)
{
    return (Uint32)(red >> format->Rloss) << format->Rshift | (Uint32)(green >> format->Gloss) << format->Gshift |
           (Uint32)(blue >> format->Bloss) << format->Bshift | format->Amask;
}

// A channel of fewer than 8 bits widened with its top bits repeated, so full stays full.
static Uint8 Widen(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    Uint32 value = (pixel & mask) >> shift << loss;
    return (Uint8)(value | value >> (8 - loss));
}

extern "C" void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* format, Uint8* red, Uint8* green, Uint8* blue)
{
    *red = Widen(pixel, format->Rmask, format->Rshift, format->Rloss);
    *green = Widen(pixel, format->Gmask, format->Gshift, format->Gloss);
    *blue = Widen(pixel, format->Bmask, format->Bshift, format->Bloss);
}

// No surface here has a palette.
extern "C" int SDL_SetColors(SDL_Surface*, const SDL_Color*, int, int)
{
    return 0;
}

// Where the key is noted: SDL 1.2 keeps it in the surface's format, which emscripten's
// headers (SDL 1.3's) give no place for it, so on the page it goes in the surface's word
// for the application; built for the host (tests/stand_in_blits_test.cpp), where SDL 1.2 has it.
#ifdef __EMSCRIPTEN__
static void NoteKey(SDL_Surface* surface, Uint32 key)
{
    surface->userdata = (void*)(uintptr_t)key;
}

Uint32 ColourKeyOf(const SDL_Surface* surface)
{
    return (Uint32)(uintptr_t)surface->userdata;
}
#else
static void NoteKey(SDL_Surface* surface, Uint32 key)
{
    surface->format->colorkey = key;
}

Uint32 ColourKeyOf(const SDL_Surface* surface)
{
    return surface->format->colorkey;
}
#endif

// Blits leave the key colour's pixels out.
extern "C" int SDL_SetColorKey(SDL_Surface* surface, int flag, Uint32 key)
{
    if (!surface) return -1;
    if (flag & SDL_SRCCOLORKEY) {
        surface->flags |= SDL_SRCCOLORKEY;
        NoteKey(surface, key);
    } else {
        surface->flags &= ~(Uint32)SDL_SRCCOLORKEY;
    }
    return 0;
}

static Uint32 PixelAt(const SDL_Surface* surface, int x, int y)
{
    const Uint8* row = (const Uint8*)surface->pixels + y * surface->pitch;
    return surface->format->BytesPerPixel == 2 ? ((const Uint16*)row)[x] : ((const Uint32*)row)[x];
}

static void SetPixel(SDL_Surface* surface, int x, int y, Uint32 value)
{
    Uint8* row = (Uint8*)surface->pixels + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        ((Uint16*)row)[x] = (Uint16)value;
    else
        ((Uint32*)row)[x] = value;
}

static bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

// Copies w x h pixels from (sx, sy) to (dx, dy), both inside their surfaces, leaving out the
// key colour's; between formats through the colour's channels.
static void CopyPixels(SDL_Surface* src, int sx, int sy, SDL_Surface* dst, int dx, int dy, int w, int h)
{
    bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    Uint32 colour = src->format->Rmask | src->format->Gmask | src->format->Bmask;
    Uint32 key = ColourKeyOf(src) & colour;
    if (SameFormat(src->format, dst->format) && src->format->BytesPerPixel == 2) {
        for (int y = 0; y < h; ++y) {
            const Uint16* from = (const Uint16*)((const Uint8*)src->pixels + (sy + y) * src->pitch) + sx;
            Uint16* to = (Uint16*)((Uint8*)dst->pixels + (dy + y) * dst->pitch) + dx;
            if (!keyed) {
                memcpy(to, from, (size_t)w * 2);
                continue;
            }
            for (int x = 0; x < w; ++x)
                if (from[x] != key) to[x] = from[x];
        }
        return;
    }
    bool same = SameFormat(src->format, dst->format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint32 pixel = PixelAt(src, sx + x, sy + y);
            if (keyed && (pixel & colour) == key) continue;
            if (!same) {
                Uint8 red, green, blue;
                SDL_GetRGB(pixel, src->format, &red, &green, &blue);
                pixel = SDL_MapRGB(dst->format, red, green, blue);
            }
            SetPixel(dst, dx + x, dy + y, pixel);
        }
    }
}

// SDL 1.2's blit: the source rectangle (whole by default) clipped to the source and, placed
// at the destination rectangle's corner, to the destination's clip rectangle, which then
// holds what was drawn.
extern "C" int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    if (!src || !dst) {
        SDL_SetError("SDL_UpperBlit: passed a NULL surface");
        return -1;
    }
    int sx = srcrect ? srcrect->x : 0, sy = srcrect ? srcrect->y : 0;
    int w = srcrect ? srcrect->w : src->w, h = srcrect ? srcrect->h : src->h;
    int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    const SDL_Rect& clip = dst->clip_rect;
    if (dx < clip.x) {
        w -= clip.x - dx;
        sx += clip.x - dx;
        dx = clip.x;
    }
    if (dy < clip.y) {
        h -= clip.y - dy;
        sy += clip.y - dy;
        dy = clip.y;
    }
    if (dx + w > clip.x + clip.w) w = clip.x + clip.w - dx;
    if (dy + h > clip.y + clip.h) h = clip.y + clip.h - dy;
    // As SDL 1.2 does, the corner is the clipped one even when nothing is drawn.
    if (w <= 0 || h <= 0) w = h = 0;
    if (dstrect) {
        dstrect->x = (Sint16)dx;
        dstrect->y = (Sint16)dy;
        dstrect->w = (Uint16)w;
        dstrect->h = (Uint16)h;
    }
    if (!w) return 0;
    CopyPixels(src, sx, sy, dst, dx, dy, w, h);
    return 0;
}

extern "C" int SDL_FillRect(SDL_Surface* surface, const SDL_Rect* rect, Uint32 colour)
{
    if (!surface) return -1;
    SDL_Rect area = rect ? *rect : surface->clip_rect;
    int left = area.x > surface->clip_rect.x ? area.x : surface->clip_rect.x;
    int top = area.y > surface->clip_rect.y ? area.y : surface->clip_rect.y;
    int right = area.x + area.w < surface->clip_rect.x + surface->clip_rect.w
                    ? area.x + area.w
                    : surface->clip_rect.x + surface->clip_rect.w;
    int bottom = area.y + area.h < surface->clip_rect.y + surface->clip_rect.h
                     ? area.y + area.h
                     : surface->clip_rect.y + surface->clip_rect.h;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) SetPixel(surface, x, y, colour);
    return 0;
}

extern "C" SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* format, Uint32 flags)
{
    if (!src || !format) return NULL;
    SDL_Surface* converted = SDL_CreateRGBSurface(flags, src->w, src->h, format->BitsPerPixel, format->Rmask,
                                                  format->Gmask, format->Bmask, format->Amask);
    if (!converted) return NULL;
    Uint32 keyFlags = src->flags & SDL_SRCCOLORKEY;
    src->flags &= ~(Uint32)SDL_SRCCOLORKEY;
    CopyPixels(src, 0, 0, converted, 0, 0, src->w, src->h);
    src->flags |= keyFlags;
    // As SDL 1.2 does, the key comes over to the copy, as the same colour in its format.
    if (keyFlags) {
        Uint8 red, green, blue;
        SDL_GetRGB(ColourKeyOf(src), src->format, &red, &green, &blue);
        SDL_SetColorKey(converted, SDL_SRCCOLORKEY, SDL_MapRGB(converted->format, red, green, blue));
    }
    return converted;
}

extern "C" SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface)
{
    return Screen ? SDL_ConvertSurface(surface, Screen->format, 0) : NULL;
}

extern "C" SDL_Surface* SDL_DisplayFormatAlpha(SDL_Surface* surface)
{
    return SDL_DisplayFormat(surface);
}
