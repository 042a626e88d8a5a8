// The desktop's screen. The game draws on a 320x240 Screen of 16 bits per pixel, as on the
// console, and a desktop shows it scaled by a whole number with sharp pixels. Handing SDL a
// small surface to scale costs far more than the game: sdl12-compat scales through SDL2's
// renderer (on a machine without a GPU, Mesa drawing the window on the CPU), and classic
// SDL 1.2 does not scale, and converts a 16-bit surface to a 24-bit display through its
// per-pixel path. So the window opens at the scaled size and the display's depth, and each
// flip writes Screen pixels through a table of the window value of each of the 65536 Screen
// values, N times along the row, then copies the row N-1 times below. In play a frame
// changes a few hundred of the Screen's 76800 pixels, so a flip scales only the columns
// that changed since the last one, and hands SDL only the bands of rows they lie in: what
// each library then converts and sends to the display follows the pixels that moved.
#include "system/desktop/desktop_screen.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "system/controls.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/frame_pacing.h"
#include "system/screen.h"
#include "system/shown_text.h"

static const int WIDTH = 320;
static const int HEIGHT = 240;
static const Uint32 WINDOW_FLAGS = SDL_HWSURFACE | SDL_DOUBLEBUF;

static SDL_Surface* Window = NULL;     // SDL's video surface
static SDL_Surface* OwnScreen = NULL;  // the Screen when it is not the window; lives for the run
// The window's value of each Screen value, for a window of another format.
static Uint32 WindowColours[65536];
static int Scale = 1;
static SDL_Rect Picture = {0, 0, WIDTH, HEIGHT};  // where the Screen shows in the window
// The display's size before the game set a mode, read at the first opening since SDL started
// (once a mode is set, SDL tells the window's size); 0 when SDL cannot tell.
static int DisplayWidth = 0;
static int DisplayHeight = 0;

// What the window shows, as Screen values: the Screen at the last flip. Per row, the columns
// [ChangedFrom, ChangedTo) the last flip found changed (none where equal), and for a window
// of two buffers those of the flip before.
static Uint16 Shown[HEIGHT][WIDTH];
static Sint16 ChangedFrom[HEIGHT], ChangedTo[HEIGHT];
static Sint16 PagedFrom[HEIGHT], PagedTo[HEIGHT];
// The next flip scales every row (the window is new), or sends the whole window (new, or
// exposed).
static bool RedrawDue = true;
static bool SendDue = true;
// Neither the window nor the whole screen could be had again: the game is ending.
static bool WindowLost = false;

// Called by OpenWindow for a window of another format than the Screen's: each Screen value's
// colour in the window's format, as sdl12-compat has always shown it (SDL 2's conversion of
// the console's 5-6-5 pixels: red and blue v * 255 / 31, green 4v and a third of its top
// three bits), whichever library runs the window.
static void MakeWindowColours()
{
    for (int value = 0; value < 65536; ++value) {
        int r = value >> 11, g = (value >> 5) & 0x3F, b = value & 0x1F;
        WindowColours[value] =
            SDL_MapRGB(Window->format, (Uint8)(r * 255 / 31), (Uint8)(4 * g + (g >> 3) / 3), (Uint8)(b * 255 / 31));
    }
}

static void ReadDisplaySize()
{
    if (SDL_GetVideoSurface()) return;
    DisplayWidth = 0;
    DisplayHeight = 0;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0) return;
    DisplayWidth = info->current_w;
    DisplayHeight = info->current_h;
}

// The largest whole scale, at most wanted, whose picture fits the display (any, when SDL
// cannot tell the display's size).
static int FittingScale(int wanted)
{
    int scale = wanted < 1 ? 1 : wanted;
    while (scale > 1 && DisplayWidth > 0 && (WIDTH * scale > DisplayWidth || HEIGHT * scale > DisplayHeight)) --scale;
    return scale;
}

SDL_Surface* OpenWindow(Uint32 extraFlags)
{
    Uint32 flags = WINDOW_FLAGS | extraFlags;
    ReadDisplaySize();
    int width, height;
    if ((flags & SDL_FULLSCREEN) && DisplayWidth > 0) {
        Scale = FittingScale(MAX_WINDOW_SCALE);
        width = DisplayWidth;
        height = DisplayHeight;
    } else {
        Scale = FittingScale(WindowScale);
        width = WIDTH * Scale;
        height = HEIGHT * Scale;
    }
    Picture.w = (Uint16)(WIDTH * Scale);
    Picture.h = (Uint16)(HEIGHT * Scale);
    Picture.x = (Sint16)((width - Picture.w) / 2);
    Picture.y = (Sint16)((height - Picture.h) / 2);
    int depth = SDL_VideoModeOK(width, height, SCREEN_DEPTH, flags);
    if (depth == 0) depth = SCREEN_DEPTH;  // let SDL_SetVideoMode say what is wrong
    Window = SDL_SetVideoMode(width, height, depth, flags);
    if (!Window) return NULL;
    SDL_WM_SetCaption("Penga Shooting Gallery", "Penga");
    if (Window->format->BitsPerPixel == SCREEN_DEPTH && Window->w == WIDTH && Window->h == HEIGHT) {
        SDL_FreeSurface(OwnScreen);
        OwnScreen = NULL;
        Screen = Window;
        return Window;
    }
    RedrawDue = true;
    SendDue = true;
    memset(PagedFrom, 0, sizeof PagedFrom);
    memset(PagedTo, 0, sizeof PagedTo);
    MakeWindowColours();
    // Black around the picture on a whole screen, in both buffers where there are two.
    SDL_FillRect(Window, NULL, SDL_MapRGB(Window->format, 0, 0, 0));
    if (Window->flags & SDL_DOUBLEBUF) {
        SDL_Flip(Window);
        SDL_FillRect(Window, NULL, SDL_MapRGB(Window->format, 0, 0, 0));
    }
    // The console's layout: red in the top five bits, green in the middle six, blue at the bottom.
    if (!OwnScreen)
        OwnScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, SCREEN_DEPTH, 0xF800, 0x07E0, 0x001F, 0);
    Screen = OwnScreen;
    return OwnScreen ? Window : NULL;
}

SDL_Surface* GameWindow()
{
    return Window;
}

int WindowPictureScale()
{
    return Scale;
}

SDL_Rect WindowPicture()
{
    return Picture;
}

// Where column x of row y of the Screen starts in the window.
static Uint8* PicturePoint(int x, int y)
{
    return (Uint8*)Window->pixels + (Picture.y + y * Scale) * Window->pitch +
           (Picture.x + x * Scale) * Window->format->BytesPerPixel;
}

static const Uint16* ScreenRow(int y)
{
    return (const Uint16*)((const Uint8*)Screen->pixels + y * Screen->pitch);
}

// Columns [from, to) of Screen row y through the table, each N times along the row (a
// constant for the usual scales, so that the writes unroll), then copied N-1 times below.
template <typename Pixel, int N> static void ScaleSpan(int y, int from, int to)
{
    const int scale = N > 0 ? N : Scale;
    const Uint16* source = ScreenRow(y);
    Uint8* first = PicturePoint(from, y);
    Pixel* out = (Pixel*)first;
    for (int x = from; x < to; ++x) {
        Pixel value = (Pixel)WindowColours[source[x]];
        for (int k = 0; k < scale; ++k) out[k] = value;
        out += scale;
    }
    const size_t bytes = (size_t)(to - from) * scale * sizeof(Pixel);
    for (int copy = 1; copy < scale; ++copy) memcpy(first + copy * Window->pitch, first, bytes);
}

// A window of 1 or 3 bytes a pixel: the same, a byte at a time.
static void ScaleSpanBytes(int y, int from, int to)
{
    const int bytes = Window->format->BytesPerPixel;
    const Uint16* source = ScreenRow(y);
    Uint8* first = PicturePoint(from, y);
    Uint8* out = first;
    for (int x = from; x < to; ++x) {
        Uint32 value = WindowColours[source[x]];
        Uint8 pixel[3] = {(Uint8)value, (Uint8)(value >> 8), (Uint8)(value >> 16)};
        if (bytes == 3 && SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            pixel[0] = (Uint8)(value >> 16);
            pixel[2] = (Uint8)value;
        }
        for (int k = 0; k < Scale; ++k, out += bytes) memcpy(out, pixel, bytes);
    }
    for (int copy = 1; copy < Scale; ++copy)
        memcpy(first + copy * Window->pitch, first, (size_t)(to - from) * Scale * bytes);
}

typedef void (*SpanScaler)(int y, int from, int to);

template <typename Pixel> static SpanScaler ScalerFor(int scale)
{
    switch (scale) {
    case 1:
        return ScaleSpan<Pixel, 1>;
    case 2:
        return ScaleSpan<Pixel, 2>;
    case 3:
        return ScaleSpan<Pixel, 3>;
    case 4:
        return ScaleSpan<Pixel, 4>;
    default:
        return ScaleSpan<Pixel, 0>;
    }
}

// The scaler of the window's format.
static SpanScaler WindowScaler()
{
    switch (Window->format->BytesPerPixel) {
    case 4:
        return ScalerFor<Uint32>(Scale);
    case 2:
        return ScalerFor<Uint16>(Scale);
    default:
        return ScaleSpanBytes;
    }
}

// Finds the columns of each Screen row that differ from what the window shows (all of them
// when the window is new), notes them as shown, and returns how many rows changed.
static int FindChangedSpans()
{
    int changed = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        const Uint16* now = ScreenRow(y);
        Uint16* shown = Shown[y];
        int from = 0, to = WIDTH;
        if (!RedrawDue) {
            if (memcmp(now, shown, sizeof Shown[y]) == 0) {
                ChangedFrom[y] = ChangedTo[y] = 0;
                continue;
            }
            // Four pixels at a time, then one: the row differs somewhere.
            while (memcmp(now + from, shown + from, 8) == 0) from += 4;
            while (now[from] == shown[from]) ++from;
            while (memcmp(now + to - 4, shown + to - 4, 8) == 0) to -= 4;
            while (now[to - 1] == shown[to - 1]) --to;
        }
        memcpy(shown + from, now + from, (size_t)(to - from) * sizeof *now);
        ChangedFrom[y] = (Sint16)from;
        ChangedTo[y] = (Sint16)to;
        ++changed;
    }
    return changed;
}

// Called by FlipScreen when the Screen is ours: scales the changed spans into the window
// and sends SDL the bands of rows they lie in, or the whole window when it is new or was
// exposed, or when most rows changed. A window that flips between two buffers gets the
// spans of the last two flips, and the flip.
static void SendChangedRows()
{
    if (SDL_MUSTLOCK(Window) && SDL_LockSurface(Window) < 0) return;
    int changed = FindChangedSpans();
    // As SDL_Flip tells them apart: a flip between two buffers of the display, or a copy.
    const bool paged = (Window->flags & SDL_HWSURFACE) && (Window->flags & SDL_DOUBLEBUF);
    SpanScaler scale = WindowScaler();
    SDL_Rect bands[HEIGHT];
    int count = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        int from = ChangedFrom[y], to = ChangedTo[y];
        if (paged && PagedFrom[y] < PagedTo[y]) {
            // The buffer drawn now last got the Screen of two flips ago.
            if (from >= to) {
                from = PagedFrom[y];
                to = PagedTo[y];
            } else {
                if (PagedFrom[y] < from) from = PagedFrom[y];
                if (PagedTo[y] > to) to = PagedTo[y];
            }
        }
        PagedFrom[y] = ChangedFrom[y];
        PagedTo[y] = ChangedTo[y];
        if (from >= to) continue;
        scale(y, from, to);
        SDL_Rect band = {(Sint16)(Picture.x + from * Scale), (Sint16)(Picture.y + y * Scale),
                         (Uint16)((to - from) * Scale), (Uint16)Scale};
        SDL_Rect* last = count ? &bands[count - 1] : NULL;
        if (last && last->y + last->h == band.y) {
            // One band for rows in a row: the span of them all.
            int left = last->x < band.x ? last->x : band.x;
            int right = last->x + last->w > band.x + band.w ? last->x + last->w : band.x + band.w;
            last->x = (Sint16)left;
            last->w = (Uint16)(right - left);
            last->h = (Uint16)(last->h + band.h);
        } else {
            bands[count++] = band;
        }
    }
    if (SDL_MUSTLOCK(Window)) SDL_UnlockSurface(Window);
    bool whole = RedrawDue || SendDue || changed > HEIGHT / 2;
    RedrawDue = false;
    SendDue = false;
    if (paged)
        SDL_Flip(Window);
    else if (whole)
        SDL_UpdateRect(Window, 0, 0, 0, 0);
    else if (count)
        SDL_UpdateRects(Window, count, bands);
}

// A window coordinate as the Screen's, rounded down, the picture's start at 0.
static Uint16 ScreenCoordinate(Uint16 window, int start)
{
    int d = window - start;
    int screen = d >= 0 ? d / Scale : -((Scale - 1 - d) / Scale);
    return (Uint16)(Sint16)screen;
}

int FilterWindowEvent(const SDL_Event* event)
{
    // The window uncovered or restored: what it shows may be gone, where the library does
    // not redraw it itself.
    if (event->type == SDL_VIDEOEXPOSE || event->type == SDL_ACTIVEEVENT) SendDue = true;
    bool click = event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP;
    if (!click || (Scale == 1 && Picture.x == 0 && Picture.y == 0)) return TranslateEvent(event);
    SDL_Event inScreen = *event;
    inScreen.button.x = ScreenCoordinate(event->button.x, Picture.x);
    inScreen.button.y = ScreenCoordinate(event->button.y, Picture.y);
    return TranslateEvent(&inScreen);
}

// The Screen in a window carrying the game's name (or on the whole screen, --fullscreen).
SDL_Surface* OpenScreen()
{
    // On sdl12-compat, which would otherwise show the window through SDL 2's OpenGL renderer
    // (Mesa drawing on the CPU where there is no GPU), SDL 2's software renderer on a plain
    // window surface shows the same pixels for far less; unless the player chose otherwise.
    // Classic SDL reads neither.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    if (SDL_Linked_Version()->patch >= 50) PreferVisualWithAlpha();
    return OpenWindow(StartFullscreen ? SDL_FULLSCREEN : 0) ? Screen : NULL;
}

// Called by FlipScreen once a frame is shown: F11 and Alt+Enter, noted by the event filter,
// switch between the window and the whole screen here, since SDL's pump, which runs the
// filter, is no place to change the video mode. The next frame is drawn anew. When neither
// mode can be had, the game says so and ends as a close request ends it, the Screen a
// surface of its own until then, drawn on but no longer shown.
static void SwitchFullscreenIfAsked()
{
    if (!FullscreenRequested || !Window) return;
    FullscreenRequested = 0;
    Uint32 now = Window->flags & SDL_FULLSCREEN;
    if (OpenWindow(now ^ SDL_FULLSCREEN) || OpenWindow(now)) return;
    fprintf(stderr, "Unable to show the game %s, nor %s again: %s\n", now ? "in a window" : "on the whole screen",
            now ? "on the whole screen" : "in its window", SDL_GetError());
    Window = NULL;
    WindowLost = true;
    if (!OwnScreen)
        OwnScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, SCREEN_DEPTH, 0xF800, 0x07E0, 0x001F, 0);
    Screen = OwnScreen;
    CloseRequested = 1;
}

// Waits for the next 1/60 s tick in place of the console's retrace (once PreparePlatform
// has turned the pace on), then switches to or from the whole screen when asked.
// The window's pictures are all there is to see.
void NoteTextShown(const char*) {}

void FlipScreen()
{
    WaitForFrameTick();
    if (WindowLost) return;
    // The Screen is ours, or SDL's video surface (where a whole 320x240 frame costs SDL no
    // more than finding what changed would), or one a test set itself.
    if (Window && OwnScreen && Screen == OwnScreen)
        SendChangedRows();
    else
        SDL_Flip(Screen);
    SwitchFullscreenIfAsked();
}
