// The desktop's screen. The game draws on a 320x240 Screen of 16 bits per pixel, as on the
// console. Asked for 16 bits on a 24-bit display, classic SDL 1.2 keeps a 16-bit shadow and
// converts it at every flip through its per-pixel path, about 68 instructions a pixel. So
// where the display is not 16-bit the window opens at the display's depth, the Screen is a
// surface of ours, and each flip copies it in. Into a 32-bit window that copy looks every
// pixel up in a table of the window value of each of the 65536 Screen values, filled once by
// SDL's own conversion: the window shows exactly the colours SDL's flip gave it.
#include "system/desktop/desktop_screen.h"

#include "system/controls.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/frame_pacing.h"
#include "system/platform.h"

static const int WIDTH = 320;
static const int HEIGHT = 240;
static const Uint32 WINDOW_FLAGS = SDL_HWSURFACE | SDL_DOUBLEBUF;

static SDL_Surface* Window = NULL;     // SDL's video surface
static SDL_Surface* OwnScreen = NULL;  // the Screen when it is not the window; lives for the run
static Uint32 WindowColours[65536];    // a 32-bit window's value of each Screen value
static bool WindowColoursSet = false;

// Called by OpenWindow for a 32-bit window: every Screen value put through SDL's conversion
// to the window's format, as its flip would have done it.
static void MakeWindowColours()
{
    SDL_PixelFormat* f = Window->format;
    SDL_Surface* values = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, SCREEN_DEPTH, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* colours = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    WindowColoursSet = values && colours;
    if (WindowColoursSet) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) ((Uint16*)((Uint8*)values->pixels + y * values->pitch))[x] = (Uint16)(256 * y + x);
        SDL_BlitSurface(values, NULL, colours, NULL);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                WindowColours[256 * y + x] = ((Uint32*)((Uint8*)colours->pixels + y * colours->pitch))[x];
    }
    SDL_FreeSurface(values);
    SDL_FreeSurface(colours);
}

SDL_Surface* OpenWindow(Uint32 extraFlags)
{
    Uint32 flags = WINDOW_FLAGS | extraFlags;
    int depth = SDL_VideoModeOK(WIDTH, HEIGHT, SCREEN_DEPTH, flags);
    if (depth == 0) depth = SCREEN_DEPTH;  // let SDL_SetVideoMode say what is wrong
    Window = SDL_SetVideoMode(WIDTH, HEIGHT, depth, flags);
    if (!Window) return NULL;
    SDL_WM_SetCaption("Penga Shooting Gallery", "Penga");
    if (Window->format->BitsPerPixel == SCREEN_DEPTH) {
        SDL_FreeSurface(OwnScreen);
        OwnScreen = NULL;
        Screen = Window;
        return Window;
    }
    WindowColoursSet = false;
    if (Window->format->BytesPerPixel == 4) MakeWindowColours();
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

// Called by FlipScreen when the Screen is ours: the whole Screen into the window, through the
// table into a 32-bit window, through SDL's conversion into any other.
static void CopyScreenToWindow()
{
    if (!WindowColoursSet) {
        SDL_BlitSurface(Screen, NULL, Window, NULL);
        return;
    }
    if (SDL_MUSTLOCK(Window) && SDL_LockSurface(Window) < 0) return;
    for (int y = 0; y < HEIGHT; ++y) {
        const Uint16* from = (const Uint16*)((const Uint8*)Screen->pixels + y * Screen->pitch);
        Uint32* to = (Uint32*)((Uint8*)Window->pixels + y * Window->pitch);
        // Four pixels a step: the row is 320 wide, and the loop's own count is a quarter.
        for (int x = 0; x < WIDTH; x += 4) {
            to[x] = WindowColours[from[x]];
            to[x + 1] = WindowColours[from[x + 1]];
            to[x + 2] = WindowColours[from[x + 2]];
            to[x + 3] = WindowColours[from[x + 3]];
        }
    }
    if (SDL_MUSTLOCK(Window)) SDL_UnlockSurface(Window);
}

SDL_Surface* OpenScreen()
{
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
