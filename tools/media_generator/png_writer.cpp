// Canvas drawing primitives and the PNG writer.
#include "media.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](uint8_t x, uint8_t y) { return (uint8_t)std::lround(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb Shade(Rgb c, double f) {
    auto s = [f](uint8_t x) { return (uint8_t)std::clamp(std::lround(x * f), 0L, 255L); };
    return {s(c.r), s(c.g), s(c.b)};
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgb c) {
    // Pixel centres inside the ellipse: hard edges, since keyed sprites can't blend.
    for (int y = (int)std::floor(cy - ry); y <= (int)std::ceil(cy + ry); ++y)
        for (int x = (int)std::floor(cx - rx); x <= (int)std::ceil(cx + rx); ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
        }
}

void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& pts, Rgb c) {
    double minY = 1e9, maxY = -1e9;
    for (auto& p : pts) minY = std::min(minY, p.second), maxY = std::max(maxY, p.second);
    for (int y = (int)std::floor(minY); y <= (int)std::ceil(maxY); ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
                xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = (int)std::ceil(xs[i] - 0.5); x + 0.5 <= xs[i + 1]; ++x) Set(x, y, c);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int j = 0; j < h; ++j) FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? (double)j / (h - 1) : 0));
}

void Canvas::Paste(const Canvas& from, int x, int y) {
    for (int j = 0; j < from.H(); ++j)
        for (int i = 0; i < from.W(); ++i)
            if (from.Get(i, j) != Key) Set(x + i, y + j, from.Get(i, j));
}

void Canvas::Outline(Rgb c) {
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

static void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back((uint8_t)(x >> s));
}

static void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBe32(out, (uint32_t)data.size());
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, (uint32_t)crc32(0, body.data(), (uInt)body.size()));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Encodes 8-bit pixels of `channels` bytes each (3: truecolour, 4: with alpha).
static bool WritePngPixels(const std::string& path, int w, int h, int channels, const std::vector<uint8_t>& px) {
    const size_t stride = (size_t)w * channels;
    std::vector<uint8_t> raw;
    raw.reserve((size_t)h * (stride + 1));
    for (int y = 0; y < h; ++y) {
        // Filter "up" packs flat areas and stripes well; the first row has nothing above.
        raw.push_back(y == 0 ? 0 : 2);
        for (size_t i = 0; i < stride; ++i) {
            uint8_t p = px[y * stride + i];
            uint8_t u = y ? px[(y - 1) * stride + i] : 0;
            raw.push_back((uint8_t)(p - u));
        }
    }
    uLongf size = compressBound((uLong)raw.size());
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, raw.data(), (uLong)raw.size(), 9);
    z.resize(size);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, (uint32_t)w);
    PutBe32(ihdr, (uint32_t)h);
    // 8 bits a channel, truecolour (2) or truecolour with alpha (6), no interlace.
    ihdr.insert(ihdr.end(), {8, (uint8_t)(channels == 4 ? 6 : 2), 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    if (WriteFile(path, out)) return true;
    std::fprintf(stderr, "make_media: cannot write %s\n", path.c_str());
    return false;
}

bool WritePng(const std::string& path, const Canvas& c) {
    std::vector<uint8_t> px;
    px.reserve((size_t)c.W() * c.H() * 3);
    for (const Rgb& p : c.Pixels()) px.insert(px.end(), {p.r, p.g, p.b});
    return WritePngPixels(path, c.W(), c.H(), 3, px);
}

bool WritePngWithAlpha(const std::string& path, const AlphaImage& image) {
    return WritePngPixels(path, image.w, image.h, 4, image.rgba);
}
