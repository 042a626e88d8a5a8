// The game's picture files.
//
// A picture's header declares its size. A file edited to declare 16000x30000 pixels would
// have the decoder ask for gigabytes and minutes before anything could be said, so the
// header is read first and a size the game does not expect is refused. What the decoder
// then sees of a game's picture is read first too, into memory: the chunks that make the
// pixels, each checksum compared, within what a picture of its size can need. Any other
// chunk (text, colour profiles, a gigabyte of padding) is passed over with a seek, not read,
// so no picture can hold up the start or a return to the title however large its file.
// The start-up check decodes each picture once, so that compressed data that does not
// decode is named like any other bad file, and keeps what it decoded for the picture's first
// load: decoding is most of what start-up costs the CPU, and each picture is decoded once.
#include "media/picture_file.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "media/media_file.h"
#include "media/pictures.h"
#include "system/picture_decoding.h"

static const Uint8 PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The fonts' widths are their glyphs' business; their height is bounded by the screen's
// (a glyph taller than the screen cannot be shown) and their width by room for every glyph
// the font module measures, each of a good size. At most 15 MB decoded.
enum { FONT_MAX_WIDTH = 16384, FONT_MAX_HEIGHT = 240 };
static const char* const FontFiles[] = {"media/Ftext.png", "media/Fscore.png"};

enum {
    // An ancillary chunk the decoder is handed (transparency, gamma: a few hundred bytes at
    // most); a larger one is passed over unread.
    ANCILLARY_KEPT = 4096,
    // Chunks in one picture: an encoder's smallest data chunks over the largest font.
    CHUNK_LIMIT = 65536
};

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
// Where path is in GamePictures, or -1.
static int GamePictureIndex(const char* path)
{
    for (int i = 0; i < GAME_PICTURE_COUNT; ++i)
        if (strcmp(GamePictures[i].path, path) == 0) return i;
    return -1;
}

static bool ExpectedSize(const char* path, int& width, int& height, bool& atMost)
{
    int index = GamePictureIndex(path);
    if (index >= 0) {
        width = GamePictures[index].width;
        height = GamePictures[index].height;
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

// The most a picture of width x height pixels can hold in its chunks: every row at 16 bits a
// channel of four channels with its filter byte, stored without compression, and room for
// the small chunks.
static Uint64 PictureByteLimit(Uint32 width, Uint32 height)
{
    Uint64 raw = (Uint64)height * (1 + (Uint64)width * 8);
    return raw + raw / 1000 + 65536;
}

// Reads what the decoder needs of the picture reader holds (at its start, header checked)
// into bytes: the signature, then every critical chunk and every small ancillary one up to
// the closing chunk, each checksum compared. Larger ancillary chunks are seeked past.
static bool ReadPictureChunks(SDL_RWops* reader, std::string& bytes)
{
    long size = SDL_RWseek(reader, 0, RW_SEEK_END);
    if (size < 0 || SDL_RWseek(reader, 8, RW_SEEK_SET) != 8) return Refuse("cut short");
    bytes.assign((const char*)PngSignature, sizeof PngSignature);
    Uint64 limit = 0;
    int dataChunks = 0;
    for (int chunk = 0;; ++chunk) {
        if (chunk == CHUNK_LIMIT) return Refuse("more chunks than any picture needs");
        Uint8 head[8];
        if (SDL_RWread(reader, head, sizeof head, 1) != 1) return Refuse("cut short");
        Uint32 length = BigEndian(head);
        if (length > 0x7FFFFFFFu) return Refuse("a chunk of impossible length");
        if (chunk == 0 && memcmp(head + 4, "IHDR", 4) != 0) return Refuse("not a PNG picture");
        long at = SDL_RWtell(reader);
        if (at < 0 || (Uint64)length + 4 > (Uint64)(size - at)) return Refuse("cut short");
        bool ancillary = (head[4] & 0x20) != 0;
        if (ancillary && length > ANCILLARY_KEPT) {
            if (SDL_RWseek(reader, (long)length + 4, RW_SEEK_CUR) < 0) return Refuse("cut short");
            continue;
        }
        size_t start = bytes.size();
        if (chunk > 0 && bytes.size() + length + 12 > limit) return Refuse("larger than a picture of its size can be");
        bytes.append((const char*)head, sizeof head);
        bytes.resize(start + 8 + length + 4);
        Uint8* data = (Uint8*)&bytes[start + 8];
        if (length + 4 > 0 && SDL_RWread(reader, data, length + 4, 1) != 1) return Refuse("cut short");
        if (BigEndian(data + length) != Checksum(Checksum(0, head + 4, 4), data, length))
            return Refuse("damaged (a chunk's checksum is wrong)");
        if (chunk == 0) {
            if (length < 8) return Refuse("not a PNG picture");
            limit = PictureByteLimit(BigEndian(data), BigEndian(data + 4));
        }
        if (memcmp(head + 4, "IDAT", 4) == 0) ++dataChunks;
        if (memcmp(head + 4, "IEND", 4) == 0) break;
    }
    if (dataChunks == 0) return Refuse("a PNG picture with no pixels");
    return true;
}

// Decodes a game's picture from what ReadPictureChunks kept of it; none, with the error set,
// when it cannot be read or does not decode.
static SDL_Surface* DecodeGamePicture(const char* path, SDL_RWops* reader)
{
    std::string bytes;
    bool read = ReadPictureChunks(reader, bytes);
    SDL_RWclose(reader);
    if (!read) return NULL;
    // A reader over a file in memory: the page's SDL makes its memory readers in JavaScript,
    // where the game's own readers cannot be.
    FILE* file = fmemopen(&bytes[0], bytes.size(), "rb");
    SDL_RWops* memory = file ? SDL_RWFromFP(file, SDL_TRUE) : NULL;
    if (!memory) {
        if (file) fclose(file);
        SDL_SetError("out of memory");
        return NULL;
    }
    SDL_ClearError();
    SDL_Surface* picture = DecodePicture(path, memory);
    if (!picture && !*SDL_GetError()) SDL_SetError("its pixels do not decode");
    return picture;
}

// What the start-up check decoded of each game picture, and which file it was: the first
// load takes it where the file at the path is still that one (same folder, not replaced),
// and every later load reads the file anew, as a backdrop always has been.
struct CheckedPicture {
    SDL_Surface* picture;
    struct stat file;
};
static CheckedPicture Checked[GAME_PICTURE_COUNT];

static bool SameFile(const struct stat& then, const struct stat& now)
{
    return then.st_dev == now.st_dev && then.st_ino == now.st_ino && then.st_size == now.st_size &&
           then.st_mtim.tv_sec == now.st_mtim.tv_sec && then.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

static void ForgetChecked(int index)
{
    if (Checked[index].picture) SDL_FreeSurface(Checked[index].picture);
    Checked[index].picture = NULL;
}

// The picture the check kept for path, handed over once, or none.
static SDL_Surface* TakeChecked(const char* path)
{
    int index = GamePictureIndex(path);
    if (index < 0 || !Checked[index].picture) return NULL;
    struct stat now;
    if (stat(path, &now) != 0 || !SameFile(Checked[index].file, now)) {
        ForgetChecked(index);
        return NULL;
    }
    SDL_Surface* picture = Checked[index].picture;
    Checked[index].picture = NULL;
    return picture;
}

void ForgetCheckedPictures()
{
    for (int i = 0; i < GAME_PICTURE_COUNT; ++i) ForgetChecked(i);
}

SDL_Surface* LoadPicture(const char* path)
{
    if (SDL_Surface* checked = TakeChecked(path)) return checked;
    int width = 0, height = 0;
    bool atMost = false;
    SDL_RWops* reader = OpenPicture(path, false);
    if (!reader) return NULL;
    if (!ExpectedSize(path, width, height, atMost)) return DecodePicture(path, reader);
    return DecodeGamePicture(path, reader);
}

bool CheckPictureFile(const char* path)
{
    // The file as it is before it is read: one replaced meanwhile is not taken for it.
    struct stat opened;
    bool known = stat(path, &opened) == 0;
    SDL_RWops* reader = OpenPicture(path, true);
    if (!reader) return false;
    SDL_Surface* picture = DecodeGamePicture(path, reader);
    if (!picture) return false;
    int index = GamePictureIndex(path);
    if (!known || index < 0) {
        SDL_FreeSurface(picture);
        return true;
    }
    ForgetChecked(index);
    Checked[index] = {picture, opened};
    return true;
}
