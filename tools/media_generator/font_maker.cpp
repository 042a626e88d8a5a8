// The two bitmap fonts in the game's format: row 0 holds one magenta marker run before
// each glyph (and one after the last), glyph k (code 33+k) sits in the gap after run k,
// and the bottom-left pixel names the transparent colour.
#include "media.h"

#include <algorithm>

namespace {

struct FontLook {
    const char* file;
    TextStyle style;
    int spaceWidth;  // the game takes the space width from the gap of '!'
};

// Glyph pixels are never magenta (the key), and row 0 between the markers is this filler.
constexpr Rgb MarkerFiller{0, 0, 0};

Canvas BuildFont(const FontLook& look)
{
    const TextStyle& s = look.style;
    const int o = s.outlineWidth;
    const int textH = GlyphRows * s.scale + 2 * o;
    const int h = textH + 1;

    struct Cell {
        char ch;
        int width;
        int pad;  // blank columns before the glyph
    };
    std::vector<Cell> cells;
    int total = 1;  // the first marker
    for (int code = 33; code <= 126; ++code) {
        char ch = (char)code;
        int w = TextWidth(std::string(1, ch), s);
        int pad = 0;
        if (ch == '!' && w < look.spaceWidth) {
            pad = (look.spaceWidth - w) / 2;
            w = look.spaceWidth;
        }
        cells.push_back({ch, w, pad});
        total += w + 1;
    }

    Canvas c(total, h, Key);
    int x = 0;
    c.FillRect(0, 0, total, 1, MarkerFiller);
    c.Set(x++, 0, Key);
    for (const Cell& cell : cells) {
        DrawText(c, std::string(1, cell.ch), x + cell.pad, 1, s);
        x += cell.width;
        c.Set(x++, 0, Key);
    }
    return c;
}

}  // namespace

bool MakeFonts(const std::string& dir)
{
    TextStyle text;
    text.scale = 1;
    text.top = {255, 255, 255};
    text.bottom = {255, 236, 170};
    text.outline = {24, 16, 40};
    text.outlineWidth = 1;
    text.spacing = 0;

    TextStyle score;
    score.scale = 2;
    score.top = {255, 250, 150};
    score.bottom = {255, 150, 20};
    score.outline = {60, 20, 0};
    score.outlineWidth = 1;
    score.spacing = 0;

    const FontLook looks[] = {{"Ftext.png", text, 4}, {"Fscore.png", score, 6}};
    bool ok = true;
    for (const auto& look : looks) ok = WritePng(dir + "/" + look.file, BuildFont(look)) && ok;
    return ok;
}
