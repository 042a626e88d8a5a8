// The desktop's window behind the 16-bit Screen: scaled by a whole number, at the display's
// depth, each Screen pixel a whole block of one value in the colours sdl12-compat showed; on
// the whole screen the largest scale that fits, centred on black; a click aims at the Screen
// pixel under it. A 16-bit display at scale 1 is the Screen itself.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <string>
#include <vector>

#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/high_score_support.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/desktop_screen.h"
#include "system/menu_hand_off.h"
#include "system/player_input.h"
#include "system/screen.h"
#include "support/pixels.h"
#include "support/test_hooks.h"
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

// What each flip handed SDL to show: the rectangles of SDL_UpdateRects, and the whole
// window (0x0 at 0,0) for SDL_UpdateRect with no size (and for SDL_Flip, which the test
// hooks count).
static std::vector<SDL_Rect> Sent;
static bool InsideUpdate = false;

extern "C" void SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects)
{
    typedef void (*UpdateFunction)(SDL_Surface*, int, SDL_Rect*);
    static UpdateFunction realUpdate = (UpdateFunction)dlsym(RTLD_NEXT, "SDL_UpdateRects");
    // Classic SDL's SDL_UpdateRect goes on through this one.
    if (!InsideUpdate) Sent.insert(Sent.end(), rects, rects + count);
    realUpdate(screen, count, rects);
}

extern "C" void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    typedef void (*UpdateFunction)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32);
    static UpdateFunction realUpdate = (UpdateFunction)dlsym(RTLD_NEXT, "SDL_UpdateRect");
    Sent.push_back({(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h});
    InsideUpdate = true;
    realUpdate(screen, x, y, w, h);
    InsideUpdate = false;
}

// While set, SDL_SetVideoMode fails as a display that has no such mode would.
static bool RefuseModes = false;

extern "C" SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    typedef SDL_Surface* (*ModeFunction)(int, int, int, Uint32);
    static ModeFunction realMode = (ModeFunction)dlsym(RTLD_NEXT, "SDL_SetVideoMode");
    if (!RefuseModes) return realMode(width, height, bpp, flags);
    SDL_SetError("No video mode large enough for %dx%d", width, height);
    return NULL;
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

// Window pixels inside the picture that are not the colour of the Screen value at their
// block, as colourOf gives them.
int WrongBlocks(SDL_Surface* window, SDL_Rect picture, int scale, const std::vector<Uint32>& colourOf)
{
    int wrong = 0;
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x)
            wrong += PixelAt(window, picture.x + x, picture.y + y) != colourOf[PixelAt(Screen, x / scale, y / scale)];
    return wrong;
}

std::string Describe(const std::vector<SDL_Rect>& rects)
{
    std::string text;
    for (const SDL_Rect& r : rects)
        text += "[" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                std::to_string(r.h) + "]";
    return text;
}

// Flips and returns what was sent.
std::string FlipAndDescribe()
{
    Sent.clear();
    int flips = FlipCount;
    FlipScreen();
    if (FlipCount != flips) Sent.push_back({0, 0, 0, 0});
    return Describe(Sent);
}

TEST(DesktopScreen, AFlipSendsTheBandsThatChangedAndTheWholeWindowWhenItIsNewExposedOrMostlyChanged)
{
    // 1000x1000: the whole screen is 3x at (20, 140).
    DisplayWidth = 1000;
    DisplayHeight = 1000;
    for (int depth : {32, 24, 16})
        for (int scale : {1, 2, 3}) {
            if (depth == 16 && scale == 1) continue;  // the Screen is the window, flipped whole
            SCOPED_TRACE(testing::Message() << depth << "-bit display, scale " << scale);
            DisplayDepth = depth;
            WindowScale = scale;
            OpenDesktopScreen();
            SDL_Surface* window = GameWindow();
            PaintEveryValue();
            EXPECT_EQ(FlipAndDescribe(), "[0,0 0x0]") << "a new window is sent whole";
            // Every value shows once: its window colour, for the checks below.
            std::vector<Uint32> colourOf(65536);
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x) colourOf[ValueAt(x, y)] = PixelAt(window, x * scale, y * scale);
            EXPECT_EQ(FlipAndDescribe(), "") << "nothing changed, nothing sent";

            struct Step {
                const char* what;
                bool expose, fullscreen;
                int x, y, w, h;   // the Screen area painted with the value 0x1234
                Sint16 atX, atY;  // then one pixel given the value 0x4321
                std::string sent;
            };
            // A band of Screen columns and rows as the window shows it at scale k, the picture at
            // (left, top).
            auto band = [](int x, int y, int w, int h, int k, int left = 0, int top = 0) {
                return "[" + std::to_string(left + x * k) + "," + std::to_string(top + y * k) + " " +
                       std::to_string(w * k) + "x" + std::to_string(h * k) + "]";
            };
            const Step steps[] = {
                {"a block and a pixel: two bands", false, false, 100, 30, 11, 3, 10, 20,
                 band(10, 20, 1, 1, scale) + band(100, 30, 11, 3, scale)},
                {"a pixel beside a changed row: one band the width of both", false, false, 300, 41, 2, 1, 5, 40,
                 band(5, 40, 297, 2, scale)},
                {"the same pixels again: nothing", false, false, 300, 41, 2, 1, 5, 40, ""},
                {"exposed: the whole window", true, false, 0, 0, 0, 0, 6, 6, "[0,0 0x0]"},
                {"most rows changed: the whole window", false, false, 0, 0, 320, 130, 7, 7, "[0,0 0x0]"},
                {"on the whole screen (3x at 20,140): first whole", false, true, 0, 0, 0, 0, 8, 8, "[0,0 0x0]"},
                {"then the bands, in the picture", false, true, 50, 200, 4, 2, 9, 9,
                 band(9, 9, 1, 1, 3, 20, 140) + band(50, 200, 4, 2, 3, 20, 140)},
                {"back in the window: first whole", false, false, 0, 0, 0, 0, 1, 1, "[0,0 0x0]"},
            };
            bool fullscreen = false;
            for (const Step& step : steps) {
                SCOPED_TRACE(step.what);
                if (step.expose) {
                    SDL_Event expose = {};
                    expose.type = SDL_VIDEOEXPOSE;
                    FilterWindowEvent(&expose);
                    SDL_PumpEvents();
                    while (SDL_PollEvent(&expose)) {}
                }
                if (step.fullscreen != fullscreen) {
                    fullscreen = step.fullscreen;
                    ASSERT_NE(OpenWindow(fullscreen ? SDL_FULLSCREEN : 0), nullptr);
                    window = GameWindow();
                }
                SDL_Rect area = {(Sint16)step.x, (Sint16)step.y, (Uint16)step.w, (Uint16)step.h};
                if (step.w) SDL_FillRect(Screen, &area, 0x1234);
                SDL_Rect pixel = {step.atX, step.atY, 1, 1};
                SDL_FillRect(Screen, &pixel, 0x4321);
                EXPECT_EQ(FlipAndDescribe(), step.sent);
                EXPECT_EQ(WrongBlocks(window, WindowPicture(), WindowPictureScale(), colourOf), 0);
            }
            SDL_Quit();
        }
    DisplayWidth = DisplayHeight = 0;
}

TEST(DesktopScreen, WhenNeitherTheWholeScreenNorTheWindowCanBeHadTheGameSaysSoAndEndsKeepingTheEntry)
{
    std::string folder = MakeTempDir();
    DisplayDepth = 32;
    WindowScale = 2;
    EXPECT_EXIT(
        {
            OpenDesktopScreen();
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) abort();
            LoadTestFonts();
            LoadStaticAnimation();
            TitleReached = 1;
            InstallControls();
            if (chdir(folder.c_str()) != 0) abort();
            SetTable({{"AAA", -99}, {"BBB", -99}, {"CCC", -99}});
            SetGameState(STATE_NAME_ENTRY);
            NameText = "BQ";
            NameLength = 1;
            Score = 7;
            SDL_Event f11 = {};
            f11.type = SDL_KEYDOWN;
            f11.key.type = SDL_KEYDOWN;
            f11.key.state = SDL_PRESSED;
            f11.key.keysym.sym = SDLK_F11;
            FilterWindowEvent(&f11);
            RefuseModes = true;
            // The switch comes at the first pass's flip, the end at the next pass.
            MainLoopPass();
            MainLoopPass();
            fprintf(stderr, "still running\n");
            abort();
        },
        testing::ExitedWithCode(0),
        "Unable to show the game on the whole screen, nor in its window again: No video mode large enough");
    EXPECT_EQ(ReadWholeFile(folder + "/scores.dat"), "B 7\nAAA -99\nBBB -99\n");
    RemoveFolder(folder);
    DisplayDepth = 0;
}

}  // namespace
