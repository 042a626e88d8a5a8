// The game's picture files.
//
// A picture's header declares its size. A file edited to declare 16000x30000 pixels would
// have the decoder ask for gigabytes and minutes before anything could be said, so the
// header is read first and a size the game does not expect is refused. The start-up check
// of every picture goes no further than the file's structure: the chunks and their
// checksums prove the file whole (not missing, cut short or junk) at a fraction of the
// cost of decoding what the game decodes again when it uses the picture.
#include "media/picture_file.h"

#include <stdio.h>
#include <string.h>

#include "media/media_file.h"
#include "media/pictures.h"
#include "system/picture_decoding.h"

static const Uint8 PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The fonts' widths are their glyphs' business; their height is bounded by the screen's
// (a glyph taller than the screen cannot be shown) and their width by room for every glyph
// the font module measures, each of a good size. At most 15 MB decoded.
enum { FONT_MAX_WIDTH = 16384, FONT_MAX_HEIGHT = 240 };
static const char* const FontFiles[] = {"media/Ftext.png", "media/Fscore.png"};

// Sets SDL's error to why; returns false for the check that calls it.
static bool Refuse(const char* why)
{
    SDL_SetError("%s", why);
    return false;
}

static Uint32 BigEndian(const Uint8* bytes)
{
    return (Uint32)bytes[0] << 24 | (Uint32)bytes[1] << 16 | (Uint32)bytes[2] << 8 | bytes[3];
}

// The PNG checksum (CRC-32) of bytes, continued from crc.
static Uint32 Checksum(Uint32 crc, const Uint8* bytes, size_t size)
{
    static Uint32 table[256];
    if (!table[1]) {
        for (Uint32 n = 0; n < 256; ++n) {
            Uint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Reads the signature and the header chunk's start from reader: the declared width and height.
static bool ReadDeclaredSize(SDL_RWops* reader, Uint32& width, Uint32& height)
{
    Uint8 start[24];
    if (SDL_RWread(reader, start, sizeof start, 1) != 1 || memcmp(start, PngSignature, 8) != 0 ||
        BigEndian(start + 8) != 13 || memcmp(start + 12, "IHDR", 4) != 0) {
        return Refuse("not a PNG picture");
    }
    width = BigEndian(start + 16);
    height = BigEndian(start + 20);
    return true;
}

// True when path is one of the game's pictures, with the size the game expects of it: exact,
// or for a font the most it may have.
static bool ExpectedSize(const char* path, int& width, int& height, bool& atMost)
{
    for (const PictureFile& picture : GamePictures) {
        if (strcmp(picture.path, path) != 0) continue;
        width = picture.width;
        height = picture.height;
        atMost = false;
        return true;
    }
    for (const char* font : FontFiles) {
        if (strcmp(font, path) != 0) continue;
        width = FONT_MAX_WIDTH;
        height = FONT_MAX_HEIGHT;
        atMost = true;
        return true;
    }
    return false;
}

// Opens the picture at path and checks its header against what the game expects of it.
// Returns the reader at the start of the file, or none with the error set.
static SDL_RWops* OpenPicture(const char* path, bool mustBePng)
{
    SDL_RWops* reader = OpenMediaFile(path);
    if (!reader) return NULL;
    int width = 0, height = 0;
    bool atMost = false;
    bool known = ExpectedSize(path, width, height, atMost);
    if (!known && !mustBePng) return reader;
    Uint32 declaredWidth = 0, declaredHeight = 0;
    if (!ReadDeclaredSize(reader, declaredWidth, declaredHeight)) {
        SDL_RWclose(reader);
        return NULL;
    }
    bool fits = atMost ? declaredWidth >= 1 && declaredWidth <= (Uint32)width && declaredHeight >= 1 &&
                             declaredHeight <= (Uint32)height
                       : declaredWidth == (Uint32)width && declaredHeight == (Uint32)height;
    if (known && !fits) {
        char why[100];
        snprintf(why, sizeof why, "its header declares %lux%lu pixels, the game expects %s%dx%d",
                 (unsigned long)declaredWidth, (unsigned long)declaredHeight, atMost ? "at most " : "", width, height);
        Refuse(why);
        SDL_RWclose(reader);
        return NULL;
    }
    SDL_RWseek(reader, 0, RW_SEEK_SET);
    return reader;
}

SDL_Surface* LoadPicture(const char* path)
{
    SDL_RWops* reader = OpenPicture(path, false);
    if (!reader) return NULL;
    return DecodePicture(path, reader);
}

// Reads the chunks after the signature up to the closing one, each checksum compared.
static bool CheckChunks(SDL_RWops* reader)
{
    int dataChunks = 0;
    for (bool first = true;; first = false) {
        Uint8 head[8];
        if (SDL_RWread(reader, head, sizeof head, 1) != 1) return Refuse("cut short");
        Uint32 length = BigEndian(head);
        if (length > 0x7FFFFFFFu) return Refuse("a chunk of impossible length");
        if (first && memcmp(head + 4, "IHDR", 4) != 0) return Refuse("not a PNG picture");
        Uint32 crc = Checksum(0, head + 4, 4);
        Uint8 block[4096];
        for (Uint32 left = length; left > 0;) {
            size_t part = left < sizeof block ? left : sizeof block;
            if (SDL_RWread(reader, block, part, 1) != 1) return Refuse("cut short");
            crc = Checksum(crc, block, part);
            left -= (Uint32)part;
        }
        Uint8 stored[4];
        if (SDL_RWread(reader, stored, sizeof stored, 1) != 1) return Refuse("cut short");
        if (BigEndian(stored) != crc) return Refuse("damaged (a chunk's checksum is wrong)");
        if (memcmp(head + 4, "IDAT", 4) == 0) ++dataChunks;
        if (memcmp(head + 4, "IEND", 4) == 0) break;
    }
    if (dataChunks == 0) return Refuse("a PNG picture with no pixels");
    return true;
}

bool CheckPictureFile(const char* path)
{
    SDL_RWops* reader = OpenPicture(path, true);
    if (!reader) return false;
    SDL_RWseek(reader, 8, RW_SEEK_SET);
    bool whole = CheckChunks(reader);
    SDL_RWclose(reader);
    return whole;
}
