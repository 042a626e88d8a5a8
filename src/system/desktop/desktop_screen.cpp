// The desktop's screen. The game draws on a 320x240 Screen of 16 bits per pixel, as on the
// console, and a desktop shows it scaled by a whole number with sharp pixels. Handing SDL a
// small surface to scale costs far more than the game: sdl12-compat scales through SDL2's
// renderer (on a machine without a GPU, Mesa drawing the window on the CPU), and classic
// SDL 1.2 does not scale, and converts a 16-bit surface to a 24-bit display through its
// per-pixel path. So the window opens at the scaled size and the display's depth, and each
// flip writes every Screen pixel once through a table of the window value of each of the
// 65536 Screen values, N times along the row, then copies the row N-1 times below.
#include "system/desktop/desktop_screen.h"

#include <stdlib.h>
#include <string.h>

#include "system/controls.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/frame_pacing.h"
#include "system/screen.h"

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

// Where row y of the Screen starts in the window.
static Uint8* PictureRow(int y)
{
    return (Uint8*)Window->pixels + (Picture.y + y * Scale) * Window->pitch + Picture.x * Window->format->BytesPerPixel;
}

// Each Screen pixel through the table, N times along the row (a constant for the usual
// scales, so that the writes unroll), the row then copied N-1 times below.
template <typename Pixel, int N> static void ScaleThroughTable()
{
    const int scale = N > 0 ? N : Scale;
    const size_t rowBytes = (size_t)WIDTH * scale * sizeof(Pixel);
    for (int y = 0; y < HEIGHT; ++y) {
        const Uint16* from = (const Uint16*)((const Uint8*)Screen->pixels + y * Screen->pitch);
        Uint8* first = PictureRow(y);
        Pixel* to = (Pixel*)first;
        for (int x = 0; x < WIDTH; ++x) {
            Pixel value = (Pixel)WindowColours[from[x]];
            for (int k = 0; k < scale; ++k) to[k] = value;
            to += scale;
        }
        for (int copy = 1; copy < scale; ++copy) memcpy(first + copy * Window->pitch, first, rowBytes);
    }
}

template <typename Pixel> static void ScaleThroughTable()
{
    switch (Scale) {
    case 1:
        ScaleThroughTable<Pixel, 1>();
        break;
    case 2:
        ScaleThroughTable<Pixel, 2>();
        break;
    case 3:
        ScaleThroughTable<Pixel, 3>();
        break;
    case 4:
        ScaleThroughTable<Pixel, 4>();
        break;
    default:
        ScaleThroughTable<Pixel, 0>();
        break;
    }
}

// A window of 1 or 3 bytes a pixel: the same, a byte at a time.
static void ScaleThroughTableBytes()
{
    const int bytes = Window->format->BytesPerPixel;
    for (int y = 0; y < HEIGHT; ++y) {
        const Uint16* from = (const Uint16*)((const Uint8*)Screen->pixels + y * Screen->pitch);
        Uint8* first = PictureRow(y);
        Uint8* to = first;
        for (int x = 0; x < WIDTH; ++x) {
            Uint32 value = WindowColours[from[x]];
            Uint8 pixel[3] = {(Uint8)value, (Uint8)(value >> 8), (Uint8)(value >> 16)};
            if (bytes == 3 && SDL_BYTEORDER == SDL_BIG_ENDIAN) {
                pixel[0] = (Uint8)(value >> 16);
                pixel[2] = (Uint8)value;
            }
            for (int k = 0; k < Scale; ++k, to += bytes) memcpy(to, pixel, bytes);
        }
        for (int copy = 1; copy < Scale; ++copy)
            memcpy(first + copy * Window->pitch, first, (size_t)WIDTH * Scale * bytes);
    }
}

// Called by FlipScreen when the Screen is ours.
static void CopyScreenToWindow()
{
    if (SDL_MUSTLOCK(Window) && SDL_LockSurface(Window) < 0) return;
    switch (Window->format->BytesPerPixel) {
    case 4:
        ScaleThroughTable<Uint32>();
        break;
    case 2:
        ScaleThroughTable<Uint16>();
        break;
    default:
        ScaleThroughTableBytes();
        break;
    }
    if (SDL_MUSTLOCK(Window)) SDL_UnlockSurface(Window);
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
    return OpenWindow(StartFullscreen ? SDL_FULLSCREEN : 0) ? Screen : NULL;
}

// Called by FlipScreen once a frame is shown: F11 and Alt+Enter, noted by the event filter,
// switch between the window and the whole screen here, since SDL's pump, which runs the
// filter, is no place to change the video mode. The next frame is drawn anew.
static void SwitchFullscreenIfAsked()
{
    if (!FullscreenRequested || !Window) return;
    FullscreenRequested = 0;
    Uint32 now = Window->flags & SDL_FULLSCREEN;
    if (!OpenWindow(now ^ SDL_FULLSCREEN)) OpenWindow(now);
}

// Waits for the next 1/60 s tick in place of the console's retrace (once PreparePlatform
// has turned the pace on), then switches to or from the whole screen when asked.
void FlipScreen()
{
    WaitForFrameTick();
    // The Screen is SDL's video surface unless it is ours (a test may also have set it itself).
    if (!OwnScreen || Screen != OwnScreen) {
        SDL_Flip(Screen);
    } else {
        CopyScreenToWindow();
        SDL_Flip(Window);
    }
    SwitchFullscreenIfAsked();
}
