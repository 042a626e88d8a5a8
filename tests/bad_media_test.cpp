// Media files that are not what the game made, as a hostile packager or player may leave
// them: a picture with a gigabyte chunk the pixels do not need (passed over unread, at start-up
// and at every load), a picture whose compressed pixels are corrupt behind right checksums
// (named, and the start ends with a failure status), and a sound whose chunk name is a
// terminal's control sequence (shown escaped).
#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "media/media_file.h"
#include "media/picture_file.h"
#include "media/sound.h"
#include "shell/startup.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// A folder of the game's media, every file a link to the real one, for the test to replace
// one of; the test stands in it while it lives.
class MediaFolder {
public:
    MediaFolder() : home(fs::current_path()), root(MakeTempDir())
    {
        fs::path source = fs::path(SOURCE_DIR) / "media";
        fs::create_directories(fs::path(root) / "media");
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            fs::path target = fs::path(root) / "media" / fs::relative(entry.path(), source);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
        fs::current_path(root);
    }
    ~MediaFolder()
    {
        fs::current_path(home);
        RemoveFolder(root);
    }
    // Puts bytes at media/name in place of the link.
    void Replace(const std::string& name, const std::string& bytes)
    {
        fs::remove("media/" + name);
        ASSERT_TRUE(WriteWholeFile("media/" + name, bytes));
    }
    fs::path home;
    std::string root;
};

std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string Chunk(const std::string& type, const std::string& data)
{
    std::string typed = type + data;
    uint32_t crc = (uint32_t)crc32(0, (const Bytef*)typed.data(), (uInt)typed.size());
    return BigEndian((uint32_t)data.size()) + typed + BigEndian(crc);
}

struct PngChunk {
    std::string type, data;
};

// The chunks of a PNG file after its signature.
std::vector<PngChunk> ChunksOf(const std::string& png)
{
    std::vector<PngChunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = (uint32_t)(uint8_t)png[at] << 24 | (uint32_t)(uint8_t)png[at + 1] << 16 |
                          (uint32_t)(uint8_t)png[at + 2] << 8 | (uint8_t)png[at + 3];
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// Bytes this process has read through read() and its kind since it started.
long long BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") return value;
    }
    return -1;
}

const char* const Splash = "media/splash.png";

// The splash with a gigabyte text chunk after its header (a sparse file: no room on the disk).
TEST(BadMedia, AGigabyteChunkThePixelsDoNotNeedIsPassedOverUnread)
{
    MediaFolder folder;
    std::string png = ReadWholeFile(std::string(SOURCE_DIR) + "/" + Splash);
    std::vector<PngChunk> chunks = ChunksOf(png);
    ASSERT_EQ("IHDR", chunks[0].type);
    const uint32_t gigabyte = 1u << 30;
    std::string before = png.substr(0, 8) + Chunk(chunks[0].type, chunks[0].data) + BigEndian(gigabyte) + "tEXt";
    std::string after;
    for (size_t i = 1; i < chunks.size(); ++i) after += Chunk(chunks[i].type, chunks[i].data);
    fs::remove(Splash);
    int fd = open(Splash, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ((ssize_t)before.size(), pwrite(fd, before.data(), before.size(), 0));
    std::string tail = BigEndian(0) + after;  // the text chunk's checksum, then the rest
    ASSERT_EQ((ssize_t)tail.size(), pwrite(fd, tail.data(), tail.size(), (off_t)before.size() + gigabyte));
    close(fd);

    long long start = BytesRead();
    ASSERT_GE(start, 0);
    EXPECT_TRUE(CheckPictureFile(Splash)) << SDL_GetError();
    // The first load takes what the check decoded; the second reads the file, as every
    // return to the title does.
    for (int load = 0; load < 2; ++load) {
        SDL_Surface* picture = LoadPicture(Splash);
        ASSERT_NE(nullptr, picture) << SDL_GetError();
        EXPECT_EQ(320, picture->w);
        SDL_FreeSurface(picture);
    }
    EXPECT_LT(BytesRead() - start, 1 << 20) << "the chunk was read";
}

// Start-up decodes each picture once: the check's picture goes to the first load, unless the
// file was replaced since (then the new file is read, as before). Later loads read the file.
TEST(BadMedia, TheFirstLoadTakesWhatTheCheckDecoded)
{
    MediaFolder folder;
    const char* title = "media/title_320.png";
    std::string splash = ReadWholeFile(std::string(SOURCE_DIR) + "/" + Splash);
    ASSERT_TRUE(CheckPictureFile(Splash)) << SDL_GetError();
    ASSERT_TRUE(CheckPictureFile(title)) << SDL_GetError();
    long long start = BytesRead();
    SDL_Surface* first = LoadPicture(Splash);
    ASSERT_NE(nullptr, first) << SDL_GetError();
    EXPECT_LT(BytesRead() - start, (long long)splash.size() / 2) << "the splash was read again";

    start = BytesRead();
    SDL_Surface* second = LoadPicture(Splash);
    ASSERT_NE(nullptr, second) << SDL_GetError();
    EXPECT_GE(BytesRead() - start, (long long)splash.size());
    ASSERT_EQ(first->h * first->pitch, second->h * second->pitch);
    EXPECT_EQ(0, memcmp(first->pixels, second->pixels, first->h * first->pitch));
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);

    // The title replaced by the splash's bytes after the check: its first load shows the file
    // now there, not the picture checked.
    folder.Replace("title_320.png", splash);
    SDL_Surface* replaced = LoadPicture(title);
    SDL_Surface* expected = LoadPicture(Splash);
    ASSERT_NE(nullptr, replaced) << SDL_GetError();
    ASSERT_NE(nullptr, expected) << SDL_GetError();
    EXPECT_EQ(0, memcmp(replaced->pixels, expected->pixels, expected->h * expected->pitch));
    SDL_FreeSurface(replaced);
    SDL_FreeSurface(expected);
}

// A picture whose compressed pixels decode to rows with a filter the format does not have,
// every checksum right: named at start-up like any other bad file, and the start fails.
TEST(BadMedia, CorruptPixelsBehindRightChecksumsAreNamedAndEndTheStart)
{
    MediaFolder folder;
    std::string png = ReadWholeFile(std::string(SOURCE_DIR) + "/" + Splash);
    std::string data;
    std::string rebuilt = png.substr(0, 8);
    for (const PngChunk& chunk : ChunksOf(png))
        if (chunk.type == "IDAT") data += chunk.data;
    std::string rows(240 * (1 + 320 * 4) + 4096, '\0');
    uLongf size = rows.size();
    ASSERT_EQ(Z_OK, uncompress((Bytef*)&rows[0], &size, (const Bytef*)data.data(), data.size()));
    rows.resize(size);
    size_t rowBytes = size / 240;
    rows[100 * rowBytes] = 7;  // no such filter
    std::string packed(compressBound(rows.size()), '\0');
    uLongf packedSize = packed.size();
    ASSERT_EQ(Z_OK, compress((Bytef*)&packed[0], &packedSize, (const Bytef*)rows.data(), rows.size()));
    packed.resize(packedSize);
    bool dataWritten = false;
    for (const PngChunk& chunk : ChunksOf(png)) {
        if (chunk.type != "IDAT") {
            rebuilt += Chunk(chunk.type, chunk.data);
        } else if (!dataWritten) {
            rebuilt += Chunk("IDAT", packed);
            dataWritten = true;
        }
    }
    folder.Replace("splash.png", rebuilt);

    EXPECT_FALSE(CheckPictureFile(Splash));
    EXPECT_EXIT(CheckPictures(), testing::ExitedWithCode(EXIT_FAILURE), "Unable to load media/splash.png: .+\n$");
}

// The chunk name is ESC [ 2 J, which clears a terminal.
TEST(BadMedia, BytesQuotedFromAFileAreShownEscaped)
{
    MediaFolder folder;
    std::string wave = std::string("RIFF") + std::string("\x24\0\0\0", 4) + "WAVE" + "\x1b[2J" +
                       std::string("\xff\xff\0\0", 4) + std::string(16, '\0');
    folder.Replace("audio/pop.wav", wave);
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, LoadEffect("media/audio/pop.wav"));
    EXPECT_EQ("Playing without media/audio/pop.wav: its \\x1b[2J chunk runs past the end of the file\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ("A\\x00\\x7f\\xc3\\xa9 b", PrintableText("A\0\x7f\xc3\xa9 b", 7));
}

}  // namespace
