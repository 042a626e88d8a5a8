// Shared pieces of the media generator: an RGB canvas, PNG output, the pixel glyphs and
// the writers for each kind of file.
#ifndef MEDIA_GENERATOR_MEDIA_H
#define MEDIA_GENERATOR_MEDIA_H

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// The colour key the game uses on every keyed picture.
constexpr Rgb Key{255, 0, 255};

// The booth's colours, shared by the pictures and the icons.
constexpr Rgb CanvasRed{206, 38, 52};
constexpr Rgb CanvasCream{250, 236, 206};
constexpr Rgb Gold{244, 190, 40};
constexpr Rgb DarkGold{150, 96, 10};
constexpr Rgb Navy{22, 26, 70};
constexpr Rgb Ink{20, 14, 30};
constexpr Rgb Wood{150, 86, 40};
constexpr Rgb DarkWood{88, 46, 20};
constexpr Rgb LightWood{206, 140, 78};
constexpr Rgb White{255, 255, 255};

Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb Shade(Rgb c, double f);       // multiplies each channel, clamped

// Fixed xorshift generator, so every run draws the same noise.
class Prng {
public:
    explicit Prng(uint32_t seed) : state_(seed ? seed : 1u) {}
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0,1)
    int Below(int n) { return (int)(Next() % (uint32_t)n); }

private:
    uint32_t state_;
};

class Canvas {
public:
    Canvas(int w, int h, Rgb fill = Key) : w_(w), h_(h), px_((size_t)w * h, fill) {}
    int W() const { return w_; }
    int H() const { return h_; }
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgb Get(int x, int y) const { return px_[(size_t)y * w_ + x]; }
    void Set(int x, int y, Rgb c)
    {
        if (In(x, y)) px_[(size_t)y * w_ + x] = c;
    }
    void Blend(int x, int y, Rgb c, double a)
    {
        if (In(x, y)) Set(x, y, Mix(Get(x, y), c, a));
    }
    void FillRect(int x, int y, int w, int h, Rgb c);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgb c);
    void FillCircle(double cx, double cy, double r, Rgb c) { FillEllipse(cx, cy, r, r, c); }
    void FillPolygon(const std::vector<std::pair<double, double>>& pts, Rgb c);
    void Line(int x0, int y0, int x1, int y1, Rgb c);
    void VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
    // Paints `from`'s non-key pixels at (x, y).
    void Paste(const Canvas& from, int x, int y);
    // Rings every non-key pixel region with a 1-pixel border of `c` (8-neighbour).
    void Outline(Rgb c);
    const std::vector<Rgb>& Pixels() const { return px_; }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// Writes an 8-bit RGB PNG (no alpha: the game keys colours, and SDL 1.2 ignores the key
// on images with alpha).
bool WritePng(const std::string& path, const Canvas& c);

// A picture with an alpha channel, for the desktop's icons (the game itself never uses alpha).
struct AlphaImage {
    int w, h;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, row by row
};
bool WritePngWithAlpha(const std::string& path, const AlphaImage& image);

// Pieces of the game's pictures (pictures.cpp) that the icons draw again.
void RoundRect(Canvas& c, int x, int y, int w, int h, int r, Rgb col);
Canvas Penguin();  // the 50x50 target figure on its stick
Canvas Waves();    // the 320x60 front of the top scenery row

// Pixel glyphs: 9 rows (7 above the baseline, 2 below), each row a string of '#' and '.'.
struct Glyph {
    int width;
    std::vector<std::string> rows;  // always 9 rows, each `width` long
    bool On(int x, int y) const { return rows[y][x] == '#'; }
};
const Glyph& GlyphFor(char ch);
constexpr int GlyphRows = 9;
constexpr int GlyphBaseline = 7;  // rows 0..6 sit on the line

// Text drawn from the pixel glyphs at an integer scale (scale 2 and 3 are smoothed).
struct TextStyle {
    int scale = 1;
    Rgb top{255, 255, 255};
    Rgb bottom{255, 255, 255};  // fill is a vertical gradient from top to bottom
    Rgb outline{0, 0, 0};
    int outlineWidth = 1;
    int shadow = 0;  // drop shadow offset, 0 for none
    Rgb shadowColour{0, 0, 0};
    int spacing = 1;  // extra pixels between letters, in scaled pixels
};
// The glyph bitmap of `text` at the style's scale (no outline), true = ink.
std::vector<std::vector<bool>> TextMask(const std::string& text, const TextStyle& s);
int TextWidth(const std::string& text, const TextStyle& s);
void DrawText(Canvas& c, const std::string& text, int x, int y, const TextStyle& s);
void DrawTextCentred(Canvas& c, const std::string& text, int cx, int y, const TextStyle& s);

// Each writer saves its files under `dir` and returns false on a write error.
bool MakeFonts(const std::string& dir);
bool MakePictures(const std::string& dir);
bool MakeAudio(const std::string& dir);
// Writes DIR/hicolor/NxN/apps/penga-gallery.png at every size a desktop asks for, and the
// web page's icons in DIR/web.
bool MakeIcons(const std::string& dir);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

#endif
