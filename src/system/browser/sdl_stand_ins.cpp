// The SDL 1.2 calls that emscripten's SDL lacks or gets wrong, under SDL's own names, so
// that the layers above call SDL exactly as on the console. emscripten's SDL is a JavaScript
// emulation: it forgets SDL's error text, keeps every surface on a canvas of its own (a
// colour key there does nothing, and a frame costs a canvas call per blit), has no cursors,
// no event filter (its headers have SDL 1.3's) and one queue for pushed and produced events,
// and makes readers only from a file's name or from memory.
//
// They call nothing of the game's: the page's own work (its filter, its pictures, its
// canvas) calls into them, and the filter comes back only through SDL_SetEventFilter, as on
// a desktop.
#include <SDL.h>
#include <emscripten.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "system/browser/sdl_stand_ins.h"
#include "system/picture_decoding.h"
#include "system/screen.h"

// When the wait the flip put off ends (emscripten_get_now's time), 0 for none.
static double WaitOwed = 0;

void OweWait(double until)
{
    WaitOwed = until;
}

// Hands the page back to the browser until the time given (emscripten_get_now's). Browsers
// hold timers back for a moment after a finger touches the screen, so the game wakes at
// whichever comes first of its timer and a frame the browser draws that is close enough;
// a wake within EARLY of the time counts as on time, so that frames drawn 60 times a second
// keep the 60 passes.
// clang-format off
EM_ASYNC_JS(void, WakeAt, (double until), {
    var EARLY = 2;
    await new Promise(function (wake) {
        var woken = false, timer = 0;
        function Look() {
            if (woken) return;
            if (performance.now() >= until - EARLY) {
                woken = true;
                clearTimeout(timer);
                wake();
                return;
            }
            requestAnimationFrame(Look);
        }
        timer = setTimeout(Look, Math.max(0, until - performance.now()));
        requestAnimationFrame(Look);
    });
});
// clang-format on

static void SleepUntil(double until)
{
    if (until > emscripten_get_now()) WakeAt(until);
}

void PayWait()
{
    if (WaitOwed <= 0) return;
    double until = WaitOwed;
    WaitOwed = 0;
    SleepUntil(until);
}

// The delay counts from the end of a wait the flip put off, and sleeps the two in one go.
extern "C" void SDL_Delay(Uint32 ms)
{
    double now = emscripten_get_now();
    double from = WaitOwed > now ? WaitOwed : now;
    WaitOwed = 0;
    SleepUntil(from + ms);
}

// SDL's error text, kept as SDL keeps it: the game's messages name what went wrong from it.
static char ErrorText[512] = "";

extern "C" void SDL_SetError(const char* format, ...) __attribute__((format(printf, 1, 2)));

extern "C" void SDL_SetError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(ErrorText, sizeof ErrorText, format, arguments);
    va_end(arguments);
}

extern "C" const char* SDL_GetError()
{
    return ErrorText;
}

extern "C" void SDL_ClearError()
{
    ErrorText[0] = 0;
}

// The game's surfaces, in the game's own memory as on the console: blits are copies
// honouring the colour key, the Screen is 16-bit as on the console, and the page's canvas
// gets the part of the frame that changed at each flip (browser.cpp).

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
    void* pixels = calloc((size_t)width * height + 1, bytes);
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
    format->refcount = 1;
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

// The key is noted on the surface, in its spare word; blits leave its pixels out.
extern "C" int SDL_SetColorKey(SDL_Surface* surface, int flag, Uint32 key)
{
    if (!surface) return -1;
    if (flag & SDL_SRCCOLORKEY) {
        surface->flags |= SDL_SRCCOLORKEY;
        surface->userdata = (void*)(uintptr_t)key;
    } else {
        surface->flags &= ~(Uint32)SDL_SRCCOLORKEY;
    }
    return 0;
}

// The key SDL_SetColorKey noted, for the blits here and for the game.
Uint32 ColourKeyOf(const SDL_Surface* surface)
{
    return (Uint32)(uintptr_t)surface->userdata;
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
    if (w <= 0 || h <= 0) {
        if (dstrect) dstrect->w = dstrect->h = 0;
        return 0;
    }
    if (dstrect) {
        dstrect->x = (Sint16)dx;
        dstrect->y = (Sint16)dy;
        dstrect->w = (Uint16)w;
        dstrect->h = (Uint16)h;
    }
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

// The pointer's crosshair: the shared pointer code asks for one through SDL's cursor calls,
// and the page shows its own, over the canvas, while the cursor is on.
extern "C" SDL_Cursor* SDL_CreateCursor(const Uint8*, const Uint8*, int, int, int, int)
{
    static char crosshair;
    return (SDL_Cursor*)&crosshair;
}

extern "C" void SDL_SetCursor(SDL_Cursor*) {}

extern "C" int SDL_ShowCursor(int toggle)
{
    static int shown = 1;
    if (toggle == SDL_ENABLE || toggle == SDL_DISABLE) {
        shown = toggle;
        EM_ASM({ if (Module.showCrosshair) Module.showCrosshair($0); }, shown);
    }
    return shown;
}

// SDL 1.2 hands pushed events to the game past the filter; emscripten's SDL keeps one queue
// for both. The button presses the filter pushes wait here, apart, and come out first.
static const int PUSHED_CAPACITY = 64;
static SDL_Event Pushed[PUSHED_CAPACITY];
static int PushedFirst = 0;
static int PushedCount = 0;

extern "C" int SDL_PushEvent(SDL_Event* event)
{
    if (PushedCount == PUSHED_CAPACITY) return -1;
    Pushed[(PushedFirst + PushedCount) % PUSHED_CAPACITY] = *event;
    PushedCount += 1;
    return 0;
}

// The oldest pushed event into event; false when none is waiting.
static bool TakePushedEvent(SDL_Event* event)
{
    if (PushedCount == 0) return false;
    *event = Pushed[PushedFirst];
    PushedFirst = (PushedFirst + 1) % PUSHED_CAPACITY;
    PushedCount -= 1;
    return true;
}

// Takes the oldest input the page queued itself (Module.pageInputs, page_input.js): its
// kind, with its two numbers in first and second. NO_INPUT when none is waiting.
EM_JS(int, TakePageInput, (int* first, int* second), {
    var input = Module.pageInputs && Module.pageInputs.shift();
    if (!input) return 0;
    HEAP32[first >> 2] = input[1];
    HEAP32[second >> 2] = input[2] || 0;
    return input[0];
});

// The next event emscripten's SDL produced (keys, clicks, touches, gamepads), or 0 when
// there is none.
// clang-format off
EM_JS(int, PollPageEvent, (SDL_Event* event), {
    return SDL.pollEvent(event);
});
// clang-format on

// The filter runs in SDL_PollEvent on each event the page produced, as SDL 1.2 runs its own
// on each event it produces itself.
static SDL_EventFilter Filter = NULL;
static void* FilterData = NULL;

extern "C" void SDL_SetEventFilter(SDL_EventFilter filter, void* userdata)
{
    Filter = filter;
    FilterData = userdata;
}

// The game's one way to read events: the pushed ones first, then the page's own inputs,
// then emscripten's queue, the last two through the filter.
extern "C" int SDL_PollEvent(SDL_Event* event)
{
    for (;;) {
        if (TakePushedEvent(event)) return 1;
        int first = 0, second = 0;
        int kind = TakePageInput(&first, &second);
        if (kind != NO_INPUT) {
            SDL_Event input = {};
            input.type = PAGE_INPUT_EVENT;
            input.user.type = PAGE_INPUT_EVENT;
            input.user.code = kind;
            input.user.data1 = (void*)(intptr_t)first;
            input.user.data2 = (void*)(intptr_t)second;
            *event = input;
        } else if (!PollPageEvent(event)) {
            return 0;
        }
        if (!Filter || Filter(FilterData, event)) return 1;
    }
}

// emscripten's readers are handles into its JavaScript, made only from a file's name or from
// memory: SDL_RWFromFP's reader is the game's own, over the open file, so that the media
// checks can read it. The SDL record first, so that a pointer to it is one to the whole.
struct FileReader {
    SDL_RWops ops;
    FILE* file;
    bool autoclose;
};

static FILE* FileOf(SDL_RWops* context)
{
    return ((FileReader*)context)->file;
}

static long SeekFile(SDL_RWops* context, long offset, int whence)
{
    int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (fseek(FileOf(context), offset, from) != 0) return -1;
    return ftell(FileOf(context));
}

static size_t ReadFile(SDL_RWops* context, void* bytes, size_t size, size_t count)
{
    return fread(bytes, size, count, FileOf(context));
}

static size_t WriteFile(SDL_RWops* context, const void* bytes, size_t size, size_t count)
{
    return fwrite(bytes, size, count, FileOf(context));
}

static int CloseFile(SDL_RWops* context)
{
    FileReader* reader = (FileReader*)context;
    int status = reader->autoclose ? fclose(reader->file) : 0;
    free(reader);
    return status;
}

extern "C" SDL_RWops* SDL_RWFromFP(void* file, SDL_bool autoclose)
{
    FileReader* reader = (FileReader*)calloc(1, sizeof(FileReader));
    if (!reader) {
        SDL_SetError("Out of memory");
        return NULL;
    }
    reader->ops.seek = SeekFile;
    reader->ops.read = ReadFile;
    reader->ops.write = WriteFile;
    reader->ops.close = CloseFile;
    reader->file = (FILE*)file;
    reader->autoclose = autoclose == SDL_TRUE;
    return &reader->ops;
}
