// Canvas drawing primitives.
#include "media.h"

#include <algorithm>
#include <cmath>

// Shapes are reduced to pixel writes through Set, which drops coordinates off the canvas, so
// callers may draw partly outside it. The key colour stands for an empty pixel: Paste skips it and
// Outline paints only over it, so a sprite is filled first and ringed afterwards.
Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](uint8_t x, uint8_t y) { return (uint8_t)std::lround(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb Shade(Rgb c, double f)
{
    // Clamped before the narrowing cast: 244 * 1.15 rounds to 281 and stays at 255 rather than
    // wrapping to 25.
    auto s = [f](uint8_t x) { return (uint8_t)std::clamp(std::lround(x * f), 0L, 255L); };
    return {s(c.r), s(c.g), s(c.b)};
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgb c)
{
    // Pixel centres inside the ellipse: hard edges, since keyed sprites can't blend.
    for (int y = (int)std::floor(cy - ry); y <= (int)std::ceil(cy + ry); ++y)
        for (int x = (int)std::floor(cx - rx); x <= (int)std::ceil(cx + rx); ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
        }
}

void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& pts, Rgb c)
{
    double minY = 1e9, maxY = -1e9;
    for (auto& p : pts) minY = std::min(minY, p.second), maxY = std::max(maxY, p.second);
    for (int y = (int)std::floor(minY); y <= (int)std::ceil(maxY); ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            // The half-open test counts a vertex lying on the scan line once where the outline
            // passes through it, and skips horizontal edges, which would divide by zero below.
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
                xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(xs.begin(), xs.end());
        // Even-odd fill between paired crossings, by pixel centre: crossings 2.3 and 5.5 fill
        // pixels 2 to 5.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = (int)std::ceil(xs[i] - 0.5); x + 0.5 <= xs[i + 1]; ++x) Set(x, y, c);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c)
{
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the same e2, so one pass can step diagonally: (0,0) to (3,1) visits
        // (1,0), then (2,1).
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom)
{
    // Dividing by h - 1 lands the last row exactly on `bottom`; a single row takes `top`.
    for (int j = 0; j < h; ++j) FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? (double)j / (h - 1) : 0));
}

void Canvas::Paste(const Canvas& from, int x, int y)
{
    for (int j = 0; j < from.H(); ++j)
        for (int i = 0; i < from.W(); ++i)
            if (from.Get(i, j) != Key) Set(x + i, y + j, from.Get(i, j));
}

void Canvas::Outline(Rgb c)
{
    // Written to a copy, so fresh border pixels don't count as neighbours and thicken the ring.
    std::vector<Rgb> out = px_;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (Get(x, y) != Key) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (In(x + dx, y + dy) && Get(x + dx, y + dy) != Key) near = true;
            if (near) out[(size_t)y * w_ + x] = c;
        }
    px_ = out;
}
