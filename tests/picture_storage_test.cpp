// How the pictures are kept once the screen exists: in the screen's format with run-length
// encoded colour keys, the fonts and the spark sheet cut into a surface per glyph and frame,
// and every one of them still drawing exactly the pixels of its file.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>

#include "gallery/particles.h"
#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "system/screen.h"
#include "support/pixels.h"
#include "support/test_support.h"

namespace {

bool RunLengthKeyed(SDL_Surface* s)
{
    return (s->flags & SDL_SRCCOLORKEY) && (s->flags & (SDL_RLEACCEL | SDL_RLEACCELOK));
}

// After one playfield frame with every target up, everything it blits is stored in the
// screen's format with a run-length encoded key: blits copy runs, they convert nothing.
TEST(PictureStorage, PlayfieldPicturesAreInTheScreensFormatWithRunLengthKeys)
{
    OpenTestGame();
    LoadPlayfield();
    for (int slot = 1; slot <= 9; ++slot) Targets[slot]->SetActive(1);
    DrawPlayfield();

    struct Picture {
        std::string name;
        SDL_Surface* surface;
    };
    std::vector<Picture> pictures = {
        {"room", RoomLayer0}, {"layer 1", RoomLayer1}, {"layer 2", RoomLayer2}, {"layer 3", RoomLayer3}};
    for (int slot = 1; slot <= 9; ++slot) pictures.push_back({"target " + std::to_string(slot), Targets[slot]->image});
    for (int frame = 0; frame < SPARK_FRAMES; ++frame)
        pictures.push_back({"spark frame " + std::to_string(frame), SparkFrames[frame]});
    for (Font* font : {TextFont, ScoreFont})
        for (int k = 0; k < 94; ++k)
            pictures.push_back(
                {std::string(font == TextFont ? "text" : "score") + " glyph " + std::to_string(k), font->glyphs[k]});
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.surface, nullptr);
        EXPECT_TRUE(InScreenFormat(p.surface));
        if (p.surface != RoomLayer0) {
            EXPECT_TRUE(RunLengthKeyed(p.surface));
        }
    }
    EXPECT_EQ(SparkFrames[0]->w, 5);
    EXPECT_EQ(SparkFrames[0]->h, 5);
    ReleasePlayfield();
}

// A target's sprite, converted at its first draw, shows exactly the file's pixels that are
// not magenta, and the ground where they are: no colour of the file turns transparent by
// landing on magenta's 16-bit value.
TEST(PictureStorage, ATargetDrawsExactlyItsFilesNonMagentaPixels)
{
    OpenTestScreen();
    SDL_Surface* file = IMG_Load("media/penga.png");
    ASSERT_NE(file, nullptr);
    const Uint32 ground = ScreenValue(0, 96, 0);
    Target& target = *Targets[5];
    for (int draw = 0; draw < 2; ++draw) {  // the converting draw and one from the stored copy
        SCOPED_TRACE(draw == 0 ? "first draw" : "second draw");
        SDL_FillRect(Screen, NULL, ground);
        target.y = target.homeY;
        target.Draw();
        int wrong = 0, magenta = 0;
        for (int y = 0; y < file->h; ++y)
            for (int x = 0; x < file->w; ++x) {
                SDL_Color c = SurfaceColour(file, x, y);
                bool key = c.r == 255 && c.g == 0 && c.b == 255;
                magenta += key;
                Uint32 want = key ? ground : ScreenValue(c.r, c.g, c.b);
                wrong += PixelAt(Screen, target.homeX + x, target.homeY + y) != want;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(magenta, 0);
    }
    EXPECT_TRUE(InScreenFormat(target.image));
    SDL_FreeSurface(file);
}

// Each font's glyphs, cut for the screen, write every character exactly as cells of the
// font's own sheet do (the sheet is what a surface of another format gets), clipped at
// both edges alike: no glyph colour is lost to the key after conversion.
TEST(PictureStorage, CutGlyphsWriteExactlyWhatTheSheetWrites)
{
    OpenTestGame();
    std::string all;
    for (int code = 33; code < 127; ++code) all += (char)code;
    for (Font* font : {TextFont, ScoreFont}) {
        SCOPED_TRACE(font == TextFont ? "text font" : "score font");
        SDL_PixelFormat* f = font->surface->format;
        ASSERT_FALSE(InScreenFormat(font->surface)) << "the sheet's way needs a surface of another format";
        SDL_Surface* sheetWay =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
        const SDL_Color ground = {0, 96, 0, 0};
        SDL_FillRect(Screen, NULL, ScreenValue(ground.r, ground.g, ground.b));
        SDL_FillRect(sheetWay, NULL, SDL_MapRGB(sheetWay->format, ground.r, ground.g, ground.b));
        // Lines of every glyph from left of the screen, from inside it and into its right edge.
        const int pens[][2] = {{-40, 0}, {0, 30}, {-700, 60}, {-1400, 90}, {200, 120}, {300, 150}};
        for (const auto& pen : pens) {
            DrawText(Screen, font, pen[0], pen[1], all.c_str());
            DrawText(sheetWay, font, pen[0], pen[1], all.c_str());
        }
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                SDL_Color c = SurfaceColour(sheetWay, x, y);
                wrong += PixelAt(Screen, x, y) != ScreenValue(c.r, c.g, c.b);
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(sheetWay);
    }
}

}  // namespace
