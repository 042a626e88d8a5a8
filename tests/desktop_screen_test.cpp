// The desktop's window behind the 16-bit Screen: scaled by a whole number, at the display's
// depth, each Screen pixel a whole block of one value in the colours sdl12-compat showed; on
// the whole screen the largest scale that fits, centred on black; a click aims at the Screen
// pixel under it. A 16-bit display at scale 1 is the Screen itself.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>

#include "system/buttons.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/desktop_screen.h"
#include "system/player_input.h"
#include "system/screen.h"
#include "support/pixels.h"
#include "support/test_support.h"

// The display's depth as SDL_VideoModeOK answers it, and its size as SDL_GetVideoInfo tells
// it; 0 leaves the answer to SDL. The dummy driver gives a window of whatever depth and size
// is asked, so a test can stand in for any display.
static int DisplayDepth = 0;
static int DisplayWidth = 0;
static int DisplayHeight = 0;

extern "C" int SDL_VideoModeOK(int width, int height, int bpp, Uint32 flags)
{
    typedef int (*ModeOkFunction)(int, int, int, Uint32);
    static ModeOkFunction realModeOk = (ModeOkFunction)dlsym(RTLD_NEXT, "SDL_VideoModeOK");
    return DisplayDepth ? DisplayDepth : realModeOk(width, height, bpp, flags);
}

extern "C" const SDL_VideoInfo* SDL_GetVideoInfo()
{
    typedef const SDL_VideoInfo* (*InfoFunction)();
    static InfoFunction realInfo = (InfoFunction)dlsym(RTLD_NEXT, "SDL_GetVideoInfo");
    static SDL_VideoInfo told;
    const SDL_VideoInfo* info = realInfo();
    if (!info || !DisplayWidth) return info;
    told = *info;
    told.current_w = DisplayWidth;
    told.current_h = DisplayHeight;
    return &told;
}

namespace {

// The display a test stands in for (a size of 0 leaves it to SDL), and the scale asked for
// a window.
void StandInDisplay(int depth, int width, int height, int scale)
{
    DisplayDepth = depth;
    DisplayWidth = width;
    DisplayHeight = height;
    WindowScale = scale;
    StartFullscreen = 0;
}

void OpenDesktopScreen()
{
    UseDummyDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(OpenScreen(), nullptr) << SDL_GetError();
    EXPECT_EQ(Screen->format->BitsPerPixel, 16);
    EXPECT_EQ(Screen->format->Rmask, 0xF800u);
    EXPECT_EQ(Screen->format->Gmask, 0x07E0u);
    EXPECT_EQ(Screen->format->Bmask, 0x001Fu);
}

// Every one of the 65536 Screen values, row by row from the top left.
void PaintEveryValue()
{
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ((Uint16*)((Uint8*)Screen->pixels + y * Screen->pitch))[x] = (Uint16)(320 * y + x);
}

Uint16 ValueAt(int x, int y)
{
    return (Uint16)(320 * y + x);
}

// Window pixels inside the picture that are not the value of the top left of their block.
int BrokenBlocks(SDL_Surface* window, SDL_Rect picture, int scale)
{
    int broken = 0;
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x)
            broken += PixelAt(window, picture.x + x, picture.y + y) !=
                      PixelAt(window, picture.x + x / scale * scale, picture.y + y / scale * scale);
    return broken;
}

// Colours as sdl12-compat's window showed these Screen values (SDL 2's conversion).
struct ShownColour {
    Uint16 value;
    Uint8 r, g, b;
};
const ShownColour Shown[] = {
    {0x0000, 0, 0, 0},    {0xFFFF, 255, 254, 255}, {0xF800, 255, 0, 0}, {0x001F, 0, 0, 255},
    {5 << 11, 41, 0, 0},  {5, 0, 0, 41},           {21 << 5, 0, 84, 0}, {24 << 5, 0, 97, 0},
    {52 << 5, 0, 210, 0}, {63 << 5, 0, 254, 0},    {14, 0, 0, 115},     {0xFEA5, 255, 214, 41},
};

TEST(DesktopScreen, EachScreenPixelIsAWholeBlockAtTheDisplaysDepthInTheColoursShownBefore)
{
    for (int depth : {32, 24, 16})
        for (int scale : {1, 2, 3, 4}) {
            if (depth == 16 && scale == 1) continue;  // the Screen is the window: below
            SCOPED_TRACE(testing::Message() << depth << "-bit display, scale " << scale);
            StandInDisplay(depth, 0, 0, scale);
            OpenDesktopScreen();
            SDL_Surface* window = GameWindow();
            ASSERT_NE(window, Screen);
            EXPECT_EQ(window->format->BitsPerPixel, depth);
            EXPECT_EQ(window->w, 320 * scale);
            EXPECT_EQ(window->h, 240 * scale);
            EXPECT_EQ(WindowPictureScale(), scale);
            PaintEveryValue();
            FlipScreen();
            EXPECT_EQ(BrokenBlocks(window, WindowPicture(), scale), 0);
            std::set<Uint32> colours;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x) {
                    Uint32 shown = PixelAt(window, x * scale, y * scale);
                    colours.insert(shown);
                    // A 16-bit window shows the Screen's own values.
                    if (depth == 16) {
                        ASSERT_EQ(shown, ValueAt(x, y)) << x << "," << y;
                    }
                }
            EXPECT_EQ(colours.size(), 65536u) << "every value a colour of its own";
            for (const ShownColour& c : Shown) {
                if (depth == 16) break;
                Uint8 r, g, b;
                int x = c.value % 320, y = c.value / 320;
                SDL_GetRGB(PixelAt(window, x * scale, y * scale), window->format, &r, &g, &b);
                EXPECT_EQ((int)r, c.r) << std::hex << c.value;
                EXPECT_EQ((int)g, c.g) << std::hex << c.value;
                EXPECT_EQ((int)b, c.b) << std::hex << c.value;
            }

            // Opened again (as a switch to full screen does), the Screen keeps its place and pixels.
            SDL_Surface* screen = Screen;
            ASSERT_NE(OpenWindow(0), nullptr);
            EXPECT_EQ(Screen, screen);
            EXPECT_EQ(PixelAt(Screen, 319, 239), (Uint32)ValueAt(319, 239));
            SDL_Quit();
        }
}

TEST(DesktopScreen, OnASixteenBitDisplayTheUnscaledScreenIsTheWindow)
{
    StandInDisplay(16, 0, 0, 1);
    OpenDesktopScreen();
    EXPECT_EQ(GameWindow(), Screen);
    EXPECT_EQ(SDL_GetVideoSurface(), Screen);
    SDL_Quit();
}

// The stick's button that the filter queued for a left click at (x, y) in the window, or -1.
int StickForWindowClick(int x, int y)
{
    SDL_Event event = MousePressEvent(x, y);
    FilterWindowEvent(&event);
    SDL_Event queued[8];
    int count = SDL_PeepEvents(queued, 8, SDL_GETEVENT, SDL_ALLEVENTS);
    return count > 0 && queued[0].type == SDL_JOYBUTTONDOWN ? queued[0].jbutton.button : -1;
}

TEST(DesktopScreen, TheWholeScreenCentresTheLargestScaleOnBlackAndClicksAimAtThePixelUnderThem)
{
    // 1000x1000: three times 320 fits, four times 240 too; the picture 960x720 in the middle.
    StandInDisplay(32, 1000, 1000, 2);
    OpenDesktopScreen();
    // Slot k's area is the two rows 2k-2 and 2k-1 at the left edge, so that the row a click
    // lands on names its slot.
    SDL_Rect areas[9];
    for (int k = 0; k < 9; ++k) areas[k] = {0, (Sint16)(2 * k), 1, 2};
    SetClickAreas(areas);
    AimWithPointer(1);
    const int UpLeft = BUTTON_UP_LEFT, UpRight = BUTTON_UP_RIGHT, DownRight = BUTTON_DOWN_RIGHT;

    struct Click {
        int x, y;
        int stick;
    };
    const Click windowed[] = {{0, 0, UpLeft}, {1, 11, UpRight}, {0, 35, DownRight}, {639, 0, UpLeft}};
    for (const Click& c : windowed) EXPECT_EQ(StickForWindowClick(c.x, c.y), c.stick) << c.x << "," << c.y;

    ASSERT_NE(OpenWindow(SDL_FULLSCREEN), nullptr);
    SDL_Surface* window = GameWindow();
    EXPECT_EQ(window->w, 1000);
    EXPECT_EQ(window->h, 1000);
    EXPECT_EQ(WindowPictureScale(), 3);
    SDL_Rect picture = WindowPicture();
    EXPECT_EQ(picture.x, 20);
    EXPECT_EQ(picture.y, 140);
    SDL_FillRect(Screen, NULL, 0xFFFF);
    FlipScreen();
    Uint32 white = PixelAt(window, 20, 140);
    EXPECT_NE(white, 0u);
    int wrong = 0;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            bool inside = x >= 20 && x < 980 && y >= 140 && y < 860;
            wrong += PixelAt(window, x, y) != (inside ? white : 0);
        }
    EXPECT_EQ(wrong, 0) << "the picture white, the rest black";
    // Rows 0, 5 and 17 of the Screen are at window rows 140, 155 and 191; above the picture
    // lies row -1 and less.
    const Click whole[] = {
        {20, 140, UpLeft}, {22, 157, UpRight}, {21, 191, DownRight}, {0, 139, UpLeft}, {5, 0, UpLeft}};
    for (const Click& c : whole) EXPECT_EQ(StickForWindowClick(c.x, c.y), c.stick) << c.x << "," << c.y;
    AimWithPointer(0);
    SDL_Quit();
}

TEST(DesktopScreen, AWindowLargerThanTheDisplayTakesTheLargestScaleThatFits)
{
    StandInDisplay(32, 700, 500, 3);
    OpenDesktopScreen();
    EXPECT_EQ(WindowPictureScale(), 2);
    EXPECT_EQ(GameWindow()->w, 640);
    EXPECT_EQ(GameWindow()->h, 480);
    SDL_Quit();
}

}  // namespace
