// The PNG writer.
#include "media.h"

#include <zlib.h>

#include <cstdio>

// PNG stores its integers with the high byte first: 320 becomes 00 00 01 40.
static void PutBe32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int s = 24; s >= 0; s -= 8) v.push_back((uint8_t)(x >> s));
}

// The length counts only the data, while the checksum covers type and data, so those two are
// joined first. type needs at least four characters.
static void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBe32(out, (uint32_t)data.size());
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, (uint32_t)crc32(0, body.data(), (uInt)body.size()));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write. Buffered bytes may fail
    // only at this point, so its result counts too.
    return std::fclose(f) == 0 && ok;
}

// Encodes 8-bit pixels of `channels` bytes each (3: truecolour, 4: with alpha).
static bool WritePngPixels(const std::string& path, int w, int h, int channels, const std::vector<uint8_t>& px)
{
    // Widened before multiplying to avoid int overflow. px must hold h * stride bytes.
    const size_t stride = (size_t)w * channels;
    std::vector<uint8_t> raw;
    raw.reserve((size_t)h * (stride + 1));
    for (int y = 0; y < h; ++y) {
        // Filter "up" packs flat areas and stripes well; the first row has nothing above.
        raw.push_back(y == 0 ? 0 : 2);
        for (size_t i = 0; i < stride; ++i) {
            uint8_t p = px[y * stride + i];
            uint8_t u = y ? px[(y - 1) * stride + i] : 0;
            // The difference wraps modulo 256: 5 below 10 is stored as 251, and the decoder gets
            // 251 + 10 = 261, again 5.
            raw.push_back((uint8_t)(p - u));
        }
    }
    // compressBound gives the worst-case size; compress2 then sets size to the bytes used, and
    // resize drops the rest.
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
    // The format requires IHDR first and IEND last.
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    if (WriteFile(path, out)) return true;
    std::fprintf(stderr, "make_media: cannot write %s\n", path.c_str());
    return false;
}

bool WritePng(const std::string& path, const Canvas& c)
{
    std::vector<uint8_t> px;
    px.reserve((size_t)c.W() * c.H() * 3);
    // No alpha is written, so Key pixels end up in the file as an ordinary colour.
    for (const Rgb& p : c.Pixels()) px.insert(px.end(), {p.r, p.g, p.b});
    return WritePngPixels(path, c.W(), c.H(), 3, px);
}

bool WritePngWithAlpha(const std::string& path, const AlphaImage& image)
{
    return WritePngPixels(path, image.w, image.h, 4, image.rgba);
}
