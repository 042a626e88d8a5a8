// Images and the backdrop on the console's 16-bit screen: where magenta is
// transparent after loading and conversion and where it is drawn, on fixtures built here
// and on the real media, and who releases a backdrop.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <string.h>

#include "media/images.h"
#include "media/pictures.h"
#include "shell/startup.h"
#include "system/screen.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/test_support.h"

// Named by its path in test listings (the list's type is the game's, outside this file).
static void PrintTo(const PictureFile& picture, std::ostream* out)
{
    *out << picture.path;
}

namespace {

namespace fs = std::filesystem;

// Colours a 16-bit (5-6-5) screen holds exactly, so every comparison is of raw values.
const SDL_Color Magenta = {255, 0, 255, 0};
const SDL_Color Fixture[] = {{248, 0, 0, 0}, {0, 252, 0, 0}, {0, 0, 248, 0}, {248, 252, 248, 0}, {0, 0, 0, 0}};
const SDL_Color Ground = {96, 100, 104, 0};  // what the screen holds before a blit

// The fixture picture, 7x5: 'M' magenta, digits index Fixture.
const char* const Pattern[] = {
    "M0123MM", "0MMMM40", "1M2M3M4", "MMMMMMM", "4321M0M",
};
const int PatternW = 7, PatternH = 5;

bool IsMagenta(int x, int y)
{
    return Pattern[y][x] == 'M';
}
SDL_Color PatternColour(int x, int y)
{
    return IsMagenta(x, y) ? Magenta : Fixture[Pattern[y][x] - '0'];
}

// Writes the fixture as a BMP (IMG_Load reads BMP as it reads PNG): 24-bit RGB, or 8-bit
// with a palette whose magenta sits at index 3.
std::string WriteFixture(const std::string& folder, bool palette)
{
    SDL_Surface* s;
    if (palette) {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, PatternW, PatternH, 8, 0, 0, 0, 0);
        SDL_Color colours[6] = {Fixture[0], Fixture[1], Fixture[2], Magenta, Fixture[3], Fixture[4]};
        SDL_SetColors(s, colours, 0, 6);
    } else {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, PatternW, PatternH, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    }
    SDL_LockSurface(s);
    for (int y = 0; y < PatternH; ++y)
        for (int x = 0; x < PatternW; ++x) {
            Uint32 value;
            if (palette) {
                static const Uint32 index[] = {0, 1, 2, 4, 5};
                value = IsMagenta(x, y) ? 3 : index[Pattern[y][x] - '0'];
            } else {
                SDL_Color c = PatternColour(x, y);
                value = SDL_MapRGB(s->format, c.r, c.g, c.b);
            }
            PutPixel(s, x, y, value);
        }
    SDL_UnlockSurface(s);
    std::string path = folder + (palette ? "/fixture8.bmp" : "/fixture24.bmp");
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

class Images : public testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen();
        folder = MakeTempDir();
    }
    void TearDown() override
    {
        RemoveFolder(folder);
        SDL_Quit();
    }
    // Clears the screen to the ground colour and blits the whole image at (x0, y0).
    void DrawOnGround(SDL_Surface* image, int x0, int y0)
    {
        SDL_FillRect(Screen, NULL, ScreenValue(Ground));
        SDL_Rect at = {(Sint16)x0, (Sint16)y0, 0, 0};
        ASSERT_EQ(0, SDL_BlitSurface(image, NULL, Screen, &at)) << SDL_GetError();
    }
    // Counts (and reports the first few of) the screen pixels in the w x h rectangle at
    // (x0, y0) that differ from want(x, y), given in the rectangle's own coordinates.
    int CountWrong(int x0, int y0, int w, int h, const std::function<Uint32(int, int)>& want, const std::string& what)
    {
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint32 expected = want(x, y), got = PixelAt(Screen, x0 + x, y0 + y);
                if (got != expected && ++wrong <= 5)
                    ADD_FAILURE() << what << ": pixel (" << x << "," << y << ") drawn as " << std::hex << got
                                  << ", expected " << expected;
            }
        return wrong;
    }
    // Every fixture pixel as drawn: magenta shows the ground when transparent.
    void ExpectFixtureDrawn(int x0, int y0, bool magentaTransparent, const std::string& what)
    {
        auto want = [&](int x, int y) {
            return IsMagenta(x, y) && magentaTransparent ? ScreenValue(Ground) : ScreenValue(PatternColour(x, y));
        };
        EXPECT_EQ(0, CountWrong(x0, y0, PatternW, PatternH, want, what));
        // Around the image the ground is untouched.
        EXPECT_EQ(ScreenValue(Ground), PixelAt(Screen, x0 - 1, y0 - 1));
        EXPECT_EQ(ScreenValue(Ground), PixelAt(Screen, x0 + PatternW, y0 + PatternH));
    }
    std::string folder;
};

struct LoadCase {
    const char* name;
    bool palette, keyed, converted;
};

const LoadCase LoadCases[] = {
    {"TrueColourKeyedConverted", false, true, true},     // scenery, sparks, interference
    {"TrueColourKeyedUnconverted", false, true, false},  // the target sprite
    {"TrueColourUnkeyedConverted", false, false, true},  // room.png
    {"TrueColourUnkeyedUnconverted", false, false, false}, {"PaletteKeyedConverted", true, true, true},
    {"PaletteKeyedUnconverted", true, true, false},        {"PaletteUnkeyedConverted", true, false, true},
};

void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoadImageCases : public Images, public testing::WithParamInterface<LoadCase> {};

// Magenta is transparent exactly where it was magenta in the file when keyed, and drawn
// as magenta when not; converted images are in the Screen's format, keyed ones keep the key.
TEST_P(LoadImageCases, MagentaIsTransparentExactlyWhenKeyed)
{
    const LoadCase& c = GetParam();
    std::string path = WriteFixture(folder, c.palette);
    SDL_Surface* image = LoadImage(path.c_str(), c.keyed, c.converted);
    ASSERT_NE(nullptr, image) << IMG_GetError();
    EXPECT_EQ(PatternW, image->w);
    EXPECT_EQ(PatternH, image->h);
    if (c.converted) {
        EXPECT_EQ(Screen->format->BitsPerPixel, image->format->BitsPerPixel);
        EXPECT_EQ(Screen->format->Rmask, image->format->Rmask);
        EXPECT_EQ(Screen->format->Gmask, image->format->Gmask);
    } else {
        EXPECT_EQ(c.palette ? 8 : 24, image->format->BitsPerPixel);
    }
    EXPECT_EQ(c.keyed, (image->flags & SDL_SRCCOLORKEY) != 0);
    if (c.keyed) {
        EXPECT_EQ(SDL_MapRGB(image->format, 255, 0, 255), image->format->colorkey);
    }
    EXPECT_EQ(0u, image->flags & SDL_SRCALPHA) << "transparency comes only from the colour key";

    DrawOnGround(image, 20, 30);
    ExpectFixtureDrawn(20, 30, c.keyed, c.name);
    SDL_FreeSurface(image);
}

std::string LoadCaseName(const testing::TestParamInfo<LoadCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Fixture, LoadImageCases, testing::ValuesIn(LoadCases), LoadCaseName);

TEST_F(Images, BackdropDrawsMagentaAsMagenta)
{
    for (bool palette : {false, true}) {
        std::string path = WriteFixture(folder, palette);
        LoadBackdrop(path.c_str());
        ASSERT_NE(nullptr, Backdrop);
        EXPECT_EQ(0u, Backdrop->flags & SDL_SRCCOLORKEY) << "a backdrop has no colour key";
        EXPECT_EQ(Screen->format->BitsPerPixel, Backdrop->format->BitsPerPixel);
        DrawOnGround(Backdrop, 100, 100);
        ExpectFixtureDrawn(100, 100, false, palette ? "palette backdrop" : "true-colour backdrop");
        SDL_FreeSurface(Backdrop);
        Backdrop = NULL;
    }
}

// The target sprite is loaded before main, when there is no Screen and no SDL video: the
// palette step is skipped and the key set all the same.
TEST(ImagesBeforeVideo, TargetSpriteLoadsKeyedWithoutAScreen)
{
    SDL_Surface* saved = Screen;
    Screen = NULL;
    SDL_Surface* image = LoadImage("media/penga.png", true, false);
    Screen = saved;
    ASSERT_NE(nullptr, image) << IMG_GetError();
    EXPECT_NE(0u, image->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(SDL_MapRGB(image->format, 255, 0, 255), image->format->colorkey);
    SDL_FreeSurface(image);
}

// The real media, loaded as the game loads each one, drawn on the 16-bit screen: every
// pixel that is magenta in the file shows the ground when the image is keyed, every other
// pixel shows its own colour. Classic SDL 1.2 ignores the key of an image with an alpha
// channel, so an unconverted sprite saved with alpha would show magenta here.
// Every picture of the game's list. The target sprite is the one loaded before the Screen
// exists, so the one left in its file's format.

class MediaImages : public Images, public testing::WithParamInterface<PictureFile> {};

TEST_P(MediaImages, DrawExactlyTheirNonMagentaPixels)
{
    const PictureFile& c = GetParam();
    const char* path = c.path;
    bool converted = strcmp(path, "media/penga.png") != 0;
    SDL_Surface* file = IMG_Load(path);
    ASSERT_NE(nullptr, file) << path << ": " << IMG_GetError();
    SDL_Surface* image;
    if (c.backdrop) {
        LoadBackdrop(path);
        image = Backdrop;
        Backdrop = NULL;
    } else {
        image = LoadImage(path, c.keyed, converted);
    }
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(c.keyed, (image->flags & SDL_SRCCOLORKEY) != 0);
    if (converted) {
        EXPECT_EQ(Screen->format->BitsPerPixel, image->format->BitsPerPixel);
    }

    DrawOnGround(image, 0, 0);
    int magenta = 0;
    auto want = [&](int x, int y) {
        SDL_Color colour = {0, 0, 0, 0};
        SDL_GetRGB(PixelAt(file, x, y), file->format, &colour.r, &colour.g, &colour.b);
        bool isMagenta = colour.r == 255 && colour.g == 0 && colour.b == 255;
        magenta += isMagenta;
        return isMagenta && c.keyed ? ScreenValue(Ground) : ScreenValue(colour);
    };
    int w = std::min(file->w, Screen->w), h = std::min(file->h, Screen->h);
    EXPECT_EQ(0, CountWrong(0, 0, w, h, want, path));
    if (c.keyed) {
        EXPECT_GT(magenta, 0) << path << " is keyed but has no magenta to see through";
    }
    SDL_FreeSurface(image);
    SDL_FreeSurface(file);
}

std::string MediaCaseName(const testing::TestParamInfo<PictureFile>& param)
{
    return fs::path(param.param.path).stem().string();
}

INSTANTIATE_TEST_SUITE_P(Media, MediaImages, testing::ValuesIn(GamePictures), MediaCaseName);

// LoadBackdrop overwrites the handle and leaves the surface it held alone.
TEST_F(Images, LoadBackdropLeavesTheOldSurfaceToTheCaller)
{
    LoadBackdrop("media/title_320.png");
    SDL_Surface* old = Backdrop;
    ASSERT_NE(nullptr, old);
    LoadBackdrop("media/instructions_320.png");
    ASSERT_NE(nullptr, Backdrop);
    EXPECT_NE(old, Backdrop);
    // Still alive and whole (AddressSanitizer would stop a read of a released surface).
    EXPECT_EQ(1, old->refcount);
    EXPECT_EQ(320, old->w);
    SDL_BlitSurface(old, NULL, Screen, NULL);
    SDL_FreeSurface(old);
    SDL_FreeSurface(Backdrop);
    Backdrop = NULL;
}

// SwitchBackdrop releases what was held exactly once, then loads the new picture.
TEST_F(Images, SwitchBackdropReleasesTheOldSurfaceOnce)
{
    SwitchBackdrop("media/title_320.png");
    SDL_Surface* old = Backdrop;
    ASSERT_NE(nullptr, old);
    old->refcount += 1;  // the test's own hold, so the release can be counted
    SwitchBackdrop("media/instructions_320.png");
    EXPECT_EQ(1, old->refcount) << "released once";
    ASSERT_NE(nullptr, Backdrop);
    EXPECT_NE(old, Backdrop);
    SDL_FreeSurface(old);
    SDL_FreeSurface(Backdrop);
    Backdrop = NULL;
}

TEST_F(Images, SwitchBackdropWithNoneHeldJustLoads)
{
    Backdrop = NULL;
    SwitchBackdrop("media/intro_320.png");
    ASSERT_NE(nullptr, Backdrop);
    EXPECT_EQ(320, Backdrop->w);
    EXPECT_EQ(240, Backdrop->h);
    SDL_FreeSurface(Backdrop);
    Backdrop = NULL;
}

}  // namespace
