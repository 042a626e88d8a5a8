// The game's icon for desktops: a target penguin risen over the painted waves, on a
// gold-framed board of tent canvas under the booth's valance. Drawn in the game's own pixels
// at 64x64, doubled pixel for pixel for the large sizes and averaged down to 48 and 32; the
// sizes up to 24 are averaged from a closer view of the figure.
#include "media.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

constexpr int BoardSize = 64;

Canvas Board()
{
    Canvas c(BoardSize, BoardSize, Key);
    RoundRect(c, 1, 1, 62, 62, 10, Ink);
    RoundRect(c, 2, 2, 60, 60, 9, Gold);
    RoundRect(c, 3, 3, 58, 58, 8, Shade(Gold, 1.15));
    RoundRect(c, 5, 5, 54, 54, 6, DarkGold);

    // The inside, cut to its rounded corners: tent stripes with soft folds, as in the booth.
    Canvas inside(BoardSize, BoardSize, Key);
    RoundRect(inside, 6, 6, 52, 52, 5, White);
    for (int y = 6; y < 58; ++y)
        for (int x = 6; x < 58; ++x) {
            if (inside.Get(x, y) == Key) continue;
            int band = ((x - 6) / 8) % 2;
            double fold = 0.86 + 0.14 * std::sin(((x - 6) % 8) / 8.0 * 3.14159265358979323846);
            inside.Set(x, y, Shade(band ? CanvasCream : CanvasRed, fold * (1.0 - 0.1 * (y - 6) / 52.0)));
        }

    // The valance: a gold rail and a row of scallops.
    for (int i = 0; i < 6; ++i) {
        Rgb col = i % 2 ? Rgb{40, 110, 200} : CanvasRed;
        double cx = 6 + i * 10 + 1;
        inside.FillEllipse(cx, 10, 5.5, 4.5, Ink);
        inside.FillEllipse(cx, 10, 4.5, 3.5, col);
        inside.FillEllipse(cx, 9.5, 2.5, 1.5, Shade(col, 1.18));
    }
    inside.FillRect(6, 6, 52, 3, Gold);
    inside.FillRect(6, 9, 52, 1, DarkGold);

    // The figure at the top of its rise, the waves in front hiding its stick.
    inside.Paste(Penguin(), 7, 8);
    Canvas waves = Waves();
    for (int y = 43; y < 58; ++y)
        for (int x = 6; x < 58; ++x) {
            Rgb w = waves.Get(x + 22, y - 41);
            if (w != Key && inside.Get(x, y) != Key) inside.Set(x, y, w);
        }

    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x)
            if (inside.Get(x, y) != Key) c.Set(x, y, inside.Get(x, y));
    return c;
}

// For the small sizes a closer view: no valance, the figure filling the board, so that its
// shape and the bullseye on its belly still read at 16 pixels.
Canvas CloseBoard()
{
    constexpr int size = 48;
    Canvas c(size, size, Key);
    RoundRect(c, 0, 0, size, size, 8, Ink);
    RoundRect(c, 1, 1, size - 2, size - 2, 7, Gold);
    RoundRect(c, 3, 3, size - 6, size - 6, 5, DarkGold);
    Canvas inside(size, size, Key), shape(size, size, Key);
    RoundRect(shape, 4, 4, size - 8, size - 8, 4, White);
    inside.Paste(shape, 0, 0);
    for (int y = 4; y < size - 4; ++y)
        for (int x = 4; x < size - 4; ++x)
            if (inside.Get(x, y) != Key) inside.Set(x, y, ((x - 4) / 8) % 2 ? CanvasCream : CanvasRed);
    inside.Paste(Penguin(), -1, 0);
    // One flat wave in the scenery's colours over the feet and the stick.
    for (int y = 34; y < size - 4; ++y)
        for (int x = 4; x < size - 4; ++x) {
            if (inside.Get(x, y) == Key) continue;
            Rgb w = y == 34 ? Ink : y < 37 ? Rgb{240, 250, 255} : Mix({90, 170, 240}, {26, 80, 170}, (y - 37) / 7.0);
            inside.Set(x, y, w);
        }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (shape.Get(x, y) != Key) c.Set(x, y, inside.Get(x, y));
    return c;
}

// The board at `size` pixels: each pixel the area-weighted mean of the board's pixels it
// covers, colours weighted by their opacity so the see-through key does not bleed in.
AlphaImage Scaled(const Canvas& board, int size)
{
    AlphaImage out{size, size, std::vector<uint8_t>((size_t)size * size * 4)};
    const double step = (double)board.W() / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = (int)(y * step); sy < std::ceil((y + 1) * step); ++sy)
                for (int sx = (int)(x * step); sx < std::ceil((x + 1) * step); ++sx) {
                    double w = (std::min((x + 1) * step, sx + 1.0) - std::max(x * step, (double)sx)) *
                               (std::min((y + 1) * step, sy + 1.0) - std::max(y * step, (double)sy));
                    Rgb p = board.Get(sx, sy);
                    if (p == Key) continue;
                    r += w * p.r;
                    g += w * p.g;
                    b += w * p.b;
                    a += w;
                }
            uint8_t* px = &out.rgba[((size_t)y * size + x) * 4];
            if (a > 0) {
                px[0] = (uint8_t)std::lround(r / a);
                px[1] = (uint8_t)std::lround(g / a);
                px[2] = (uint8_t)std::lround(b / a);
            }
            px[3] = (uint8_t)std::lround(255 * a / (step * step));
        }
    return out;
}

bool MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    std::perror(path.c_str());
    return false;
}

// The web page's maskable icon: the board at `boardSize` in the middle of a full square of
// the page's own dark colour, inside the circle of 40 % of the width that every mask keeps.
AlphaImage Maskable(const Canvas& board, int size, int boardSize)
{
    AlphaImage out{size, size, std::vector<uint8_t>((size_t)size * size * 4)};
    const AlphaImage inner = Scaled(board, boardSize);
    const int at = (size - boardSize) / 2;
    const Rgb page{20, 20, 26};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* px = &out.rgba[((size_t)y * size + x) * 4];
            px[0] = page.r, px[1] = page.g, px[2] = page.b, px[3] = 255;
            int ix = x - at, iy = y - at;
            if (ix < 0 || iy < 0 || ix >= boardSize || iy >= boardSize) continue;
            const uint8_t* in = &inner.rgba[((size_t)iy * boardSize + ix) * 4];
            for (int k = 0; k < 3; ++k) px[k] = (uint8_t)std::lround((in[k] * in[3] + px[k] * (255 - in[3])) / 255.0);
        }
    return out;
}

}  // namespace

bool MakeIcons(const std::string& dir)
{
    const Canvas board = Board(), close = CloseBoard();
    bool ok = MakeFolder(dir) && MakeFolder(dir + "/hicolor");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        std::string folder = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
        ok = ok && MakeFolder(folder) && MakeFolder(folder + "/apps") &&
             WritePngWithAlpha(folder + "/apps/penga-gallery.png", Scaled(size <= 24 ? close : board, size));
    }
    // The web page's: the install sizes (whole multiples of the board's pixels), a maskable
    // one for launchers that cut icons to their own shape, and the 180 pixels a phone's home
    // screen asks for.
    ok = ok && MakeFolder(dir + "/web") && WritePngWithAlpha(dir + "/web/icon-192.png", Scaled(board, 192)) &&
         WritePngWithAlpha(dir + "/web/icon-512.png", Scaled(board, 512)) &&
         WritePngWithAlpha(dir + "/web/icon-maskable-512.png", Maskable(board, 512, 256)) &&
         WritePngWithAlpha(dir + "/web/apple-touch-icon-180.png", Maskable(board, 180, 160));
    return ok;
}
