// The bitmap font: small font images built here, with marker runs of chosen widths, measured
// by LoadFont and drawn by DrawText onto a plain 16-bit surface.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "media/bitmap_font.h"
#include "support/pixels.h"

static const SDL_Color Key = {90, 90, 90, 0};      // everything of rows 1.. that is no glyph
static const SDL_Color Marker = {255, 0, 255, 0};  // row 0 marker runs
static const SDL_Color Background = {0, 0, 0, 0};  // the surface text is drawn onto
static const SDL_Color Tail = {255, 255, 0, 0};    // a glyph pixel set under a marker run
// Glyph k is filled with GlyphColours[k % 4]; magenta outside row 0 is an ordinary colour.
static const SDL_Color GlyphColours[4] = {{255, 0, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};

struct Format {
    const char* name;
    int bits;
    Uint32 r, g, b;
};
static const Format Rgb565 = {"16-bit", 16, 0xF800, 0x07E0, 0x001F};

static void Put(SDL_Surface* s, int x, int y, SDL_Color c)
{
    PutPixel(s, x, y, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

static SDL_Surface* NewSurface(const Format& f, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.bits, f.r, f.g, f.b, 0);
    if (f.bits == 8) {
        SDL_Color palette[8] = {Key, Marker, Background, Tail};
        for (int i = 0; i < 4; ++i) palette[4 + i] = GlyphColours[i];
        SDL_SetColors(s, palette, 0, 8);
    }
    return s;
}

// layout: leading non-marker columns, then marker run and gap widths in turn. A gap between
// two runs is a glyph, filled in rows 1.. with its colour; all else below row 0 is Key.
static SDL_Surface* MakeFontImage(const std::vector<int>& layout, const Format& f = Rgb565, int h = 4)
{
    int w = 0;
    for (int part : layout) w += part;
    SDL_Surface* s = NewSurface(f, w, h);
    int x = 0, runs = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        bool run = i % 2 == 1, glyph = i % 2 == 0 && runs > 0 && i + 1 < layout.size();
        for (int c = x; c < x + layout[i]; ++c) {
            Put(s, c, 0, run ? Marker : Key);
            for (int y = 1; y < h; ++y) Put(s, c, y, glyph ? GlyphColours[(runs - 1) % 4] : Key);
        }
        if (run) ++runs;
        x += layout[i];
    }
    return s;
}

static SDL_Surface* NewDest(int w = 40, int h = 8)
{
    SDL_Surface* dest = NewSurface(Rgb565, w, h);
    SDL_FillRect(dest, NULL, SDL_MapRGB(dest->format, Background.r, Background.g, Background.b));
    return dest;
}

// The columns of row y of dest that hold colour c.
static std::vector<int> ColumnsOf(SDL_Surface* dest, int y, SDL_Color c)
{
    std::vector<int> columns;
    Uint32 value = SDL_MapRGB(dest->format, c.r, c.g, c.b);
    for (int x = 0; x < dest->w; ++x)
        if (PixelAt(dest, x, y) == value) columns.push_back(x);
    return columns;
}

static std::vector<int> Edges(const Font* font)
{
    return std::vector<int>(font->runEdges, font->runEdges + font->lastEdge + 1);
}

class FontTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, SDL_Init(0)); }
    void TearDown() override
    {
        for (Font* font : fonts) {
            SDL_FreeSurface(font->surface);
            delete font;
        }
        SDL_Quit();
    }
    // LoadFont, with the font released after the test (the game never releases its own).
    Font* Load(SDL_Surface* image)
    {
        Font* font = LoadFont(image);
        if (font) fonts.push_back(font);
        return font;
    }
    std::vector<Font*> fonts;
};

// Runs [1,4) [6,7) [11,15) [18,20): the last one reaches the right edge. Glyph 0 ('!') is
// columns 4-5 in magenta, behind a 3-wide run, so at pen 10 it lands on columns 10 and 11.
TEST_F(FontTest, MeasuresRunsKeysTheBottomLeftColourAndDrawsInEveryPixelFormat)
{
    const Format formats[] = {
        {"8-bit palette", 8, 0, 0, 0},
        Rgb565,
        {"24-bit, red in the high byte", 24, 0xFF0000, 0x00FF00, 0x0000FF},
        {"24-bit, red in the low byte", 24, 0x0000FF, 0x00FF00, 0xFF0000},
        {"32-bit", 32, 0xFF0000, 0x00FF00, 0x0000FF},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        SDL_Surface* image = MakeFontImage({1, 3, 2, 1, 4, 4, 3, 2}, f);
        Font* font = Load(image);
        ASSERT_TRUE(font);
        EXPECT_EQ((std::vector<int>{1, 4, 6, 7, 11, 15, 18, 20}), Edges(font));
        EXPECT_EQ(7, font->lastEdge);
        EXPECT_EQ(image, font->surface);
        EXPECT_EQ(f.bits, font->surface->format->BitsPerPixel) << "kept in its own format";
        EXPECT_TRUE(font->surface->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(SDL_MapRGB(image->format, Key.r, Key.g, Key.b), font->surface->format->colorkey);

        SDL_Surface* dest = NewDest();
        DrawText(dest, font, 10, 2, "!");
        for (int y = 0; y < dest->h; ++y) {
            bool glyphRow = y >= 2 && y <= 4;  // image rows 1 to 3
            std::vector<int> expected;
            if (glyphRow) expected = {10, 11};
            EXPECT_EQ(expected, ColumnsOf(dest, y, GlyphColours[0])) << "row " << y;
            EXPECT_EQ(std::vector<int>{}, ColumnsOf(dest, y, Key)) << "row " << y;
        }
        SDL_FreeSurface(dest);
    }
}

// Glyph 0 is 2 columns wide behind a run of the given width: where does it start?
TEST_F(FontTest, GlyphStartsAtThePenOrOneRightWhenTheHalfRunTruncatesTowardZero)
{
    struct Case {
        int runWidth, pen, firstColumn;
    } const cases[] = {
        {3, 10, 10}, {3, 0, 1}, {3, 1, 2}, {3, 2, 2}, {2, 0, 0}, {5, 0, 1}, {5, 11, 11}, {4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("run " + std::to_string(c.runWidth) + ", pen " + std::to_string(c.pen));
        Font* font = Load(MakeFontImage({0, c.runWidth, 2, 1}));
        ASSERT_TRUE(font);
        SDL_Surface* dest = NewDest();
        DrawText(dest, font, c.pen, 0, "!");
        EXPECT_EQ((std::vector<int>{c.firstColumn, c.firstColumn + 1}), ColumnsOf(dest, 0, GlyphColours[0]));
        SDL_FreeSurface(dest);
    }
}

// '!' is 3 columns wide (advance and space width 3), '"' 1 column in blue (advance 1); the
// font has no glyph past '"'. The pen starts at 2, so '"' lands on the pen's column.
TEST_F(FontTest, BlanksControlCodesAndCodesWithoutAGlyphAdvanceBySpaceWidth)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> blue;
    } const cases[] = {
        {"two glyphs", "\"\"", {2, 3}},
        {"a blank", "\" \"", {2, 6}},
        {"code 1", "\"\x01\"", {2, 6}},
        {"code 31", "\"\x1f\"", {2, 6}},
        {"a line feed stays on the line", "\"\n\"", {2, 6}},
        {"'#' has no glyph here", "\"#\"", {2, 6}},
        {"code 128", "\"\x80\"", {2, 6}},
        {"code 255", "\"\xff\"", {2, 6}},
        {"'!' moves by its advance", "\"!\"", {2, 6}},
        {"two blanks", "\"  \"", {2, 9}},
        {"empty", "", {}},
        {"no text", NULL, {}},
    };
    Font* font = Load(MakeFontImage({0, 1, 3, 1, 1, 1}));
    ASSERT_TRUE(font);
    ASSERT_EQ(5, font->lastEdge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* dest = NewDest();
        SDL_Surface* before = CopySurface(dest);
        DrawText(dest, font, 2, 1, c.text);
        EXPECT_EQ(c.blue, ColumnsOf(dest, 1, GlyphColours[1]));
        if (c.blue.empty()) {
            EXPECT_EQ("", FirstDifference(before, dest));
        }
        SDL_FreeSurface(before);
        SDL_FreeSurface(dest);
    }
}

// '"' sits behind a 9-wide run with a yellow pixel under that run, so at pen p its cell
// starts at p - 4 and shows the yellow pixel at p - 4 on a 20-wide surface even when the pen
// is at or past the edge. Blanks move the pen by 2.
TEST_F(FontTest, StopsBeforeACharacterMetWithThePenPastTheRightEdge)
{
    struct Case {
        int x, blanks;
        std::vector<int> tail, glyph;
    } const cases[] = {
        {0, 9, {14}, {18, 19}},  // pen 18
        {0, 10, {16}, {}},       // pen 20 == width: drawn, the glyph itself clipped away
        {1, 10, {}, {}},         // pen 21 > width: the text ends here
    };
    SDL_Surface* image = MakeFontImage({0, 1, 2, 9, 2, 1});
    Put(image, 8, 1, Tail);
    Font* font = Load(image);
    ASSERT_TRUE(font);
    for (const Case& c : cases) {
        SCOPED_TRACE("pen " + std::to_string(c.x + 2 * c.blanks));
        SDL_Surface* dest = NewDest(20);
        std::string text = std::string(c.blanks, ' ') + "\"";
        DrawText(dest, font, c.x, 0, text.c_str());
        EXPECT_EQ(c.tail, ColumnsOf(dest, 0, Tail));
        EXPECT_EQ(c.glyph, ColumnsOf(dest, 0, GlyphColours[1]));
        SDL_FreeSurface(dest);
    }
}

TEST_F(FontTest, AnImageWithFewerThanTwoRunsIsNoFont)
{
    EXPECT_EQ(NULL, Load(NULL));
    EXPECT_EQ(NULL, Load(MakeFontImage({6}))) << "no run";
    EXPECT_EQ(NULL, Load(MakeFontImage({1, 3, 2}))) << "one run";
    Font* two = Load(MakeFontImage({0, 1, 2, 1}));
    ASSERT_TRUE(two) << "two runs: one glyph and a space width";
    EXPECT_EQ(3, two->lastEdge);
}

// 300 one-column runs: only the first 256 are kept, and code 255 (glyph 222) is drawn.
TEST_F(FontTest, KeepsTheFirst256RunsOfAnImageWithMore)
{
    std::vector<int> layout = {0};
    for (int run = 0; run < 300; ++run) {
        layout.push_back(1);
        layout.push_back(1);
    }
    Font* font = Load(MakeFontImage(layout));
    ASSERT_TRUE(font);
    EXPECT_EQ(511, font->lastEdge);
    EXPECT_EQ(510, font->runEdges[510]);
    EXPECT_EQ(511, font->runEdges[511]);
    SDL_Surface* dest = NewDest();
    DrawText(dest, font, 5, 0, "\xff");
    EXPECT_EQ(std::vector<int>{5}, ColumnsOf(dest, 0, GlyphColours[222 % 4]));
    SDL_FreeSurface(dest);
}

TEST_F(FontTest, GetPixelReadsEachPixelSize)
{
    struct Case {
        Format format;
        Uint8 bytes[4];  // as stored at the pixel
        bool mapped;     // 3 bytes: red, green, blue by the shifts, mapped again
        Uint32 raw;
    } const cases[] = {
        {{"8-bit", 8, 0, 0, 0}, {5}, false, 5},
        {Rgb565, {0x34, 0x12}, false, 0x1234},
        {{"32-bit", 32, 0xFF0000, 0xFF00, 0xFF}, {0x78, 0x56, 0x34, 0x12}, false, 0x12345678},
        {{"24-bit, red high", 24, 0xFF0000, 0xFF00, 0xFF}, {0x56, 0x34, 0x12}, true, 0},
        {{"24-bit, red low", 24, 0xFF, 0xFF00, 0xFF0000}, {0x12, 0x34, 0x56}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.name);
        SDL_Surface* s = NewSurface(c.format, 4, 3);
        memcpy((Uint8*)s->pixels + 2 * s->pitch + 3 * s->format->BytesPerPixel, c.bytes, s->format->BytesPerPixel);
        Uint32 expected = c.mapped ? SDL_MapRGB(s->format, 0x12, 0x34, 0x56) : c.raw;
        EXPECT_EQ(expected, GetPixel(s, 3, 2));
        SDL_FreeSurface(s);
    }
}

// The column checks stay in every build; a failed one names its condition.
TEST_F(FontTest, GetPixelAssertsTheColumnIsInside)
{
    SDL_Surface* s = NewSurface(Rgb565, 4, 2);
    EXPECT_DEATH(GetPixel(s, -1, 0), "Assertion `X>=0' failed");
    EXPECT_DEATH(GetPixel(s, 4, 1), "Assertion `X<Surface->w' failed");
    SDL_FreeSurface(s);
}
