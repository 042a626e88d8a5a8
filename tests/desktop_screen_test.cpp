// The desktop's window behind the 16-bit Screen: on a display of another depth the window
// takes the display's depth and each flip copies the Screen in, every value showing as SDL's
// own conversion shows it; on a 16-bit display the Screen is the window itself.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "system/desktop/desktop_screen.h"
#include "system/platform.h"
#include "support/pixels.h"
#include "support/test_support.h"

// The display's depth as SDL_VideoModeOK answers it; 0 leaves the answer to SDL. The dummy
// driver gives a window of whatever depth is asked, so a test can stand in for any display.
static int DisplayDepth = 0;

extern "C" int SDL_VideoModeOK(int width, int height, int bpp, Uint32 flags) {
    typedef int (*ModeOkFunction)(int, int, int, Uint32);
    static ModeOkFunction realModeOk = (ModeOkFunction)dlsym(RTLD_NEXT, "SDL_VideoModeOK");
    return DisplayDepth ? DisplayDepth : realModeOk(width, height, bpp, flags);
}

namespace {

void OpenDesktopScreen() {
    UseDummyDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(OpenScreen(), nullptr) << SDL_GetError();
    EXPECT_EQ(Screen->format->BitsPerPixel, 16);
    EXPECT_EQ(Screen->format->Rmask, 0xF800u);
    EXPECT_EQ(Screen->format->Gmask, 0x07E0u);
    EXPECT_EQ(Screen->format->Bmask, 0x001Fu);
}

// Every one of the 65536 Screen values, row by row from the top left.
void PaintEveryValue() {
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) ((Uint16*)((Uint8*)Screen->pixels + y * Screen->pitch))[x] = (Uint16)(320 * y + x);
}

TEST(DesktopScreen, OnADisplayOfAnotherDepthEachFlipShowsEveryValueAsSDLConvertsIt) {
    for (int depth : {32, 24}) {
        SCOPED_TRACE(std::to_string(depth) + "-bit display");
        DisplayDepth = depth;
        OpenDesktopScreen();
        SDL_Surface* window = GameWindow();
        ASSERT_NE(window, Screen);
        EXPECT_EQ(window->format->BitsPerPixel, depth);
        PaintEveryValue();
        FlipScreen();
        // What SDL's flip of a 16-bit window did: its conversion into the display's format.
        SDL_PixelFormat* f = window->format;
        SDL_Surface* expected = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, depth, f->Rmask, f->Gmask, f->Bmask, 0);
        SDL_BlitSurface(Screen, NULL, expected, NULL);
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) wrong += PixelAt(window, x, y) != PixelAt(expected, x, y);
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(expected);

        // Opened again (as a switch to full screen does), the Screen keeps its place and pixels.
        SDL_Surface* screen = Screen;
        ASSERT_NE(OpenWindow(0), nullptr);
        EXPECT_EQ(Screen, screen);
        EXPECT_EQ(PixelAt(Screen, 319, 239), (Uint32)(320 * 239 + 319) & 0xFFFF);
        SDL_Quit();
    }
}

TEST(DesktopScreen, OnASixteenBitDisplayTheScreenIsTheWindow) {
    DisplayDepth = 16;
    OpenDesktopScreen();
    EXPECT_EQ(GameWindow(), Screen);
    EXPECT_EQ(SDL_GetVideoSurface(), Screen);
    SDL_Quit();
}

}  // namespace
