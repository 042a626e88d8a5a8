// The committed media: sizes and keying the game relies on, fonts it can measure, a
// playfield the scenery fully paints, sounds that load and play, and a generator that
// reproduces every file byte for byte.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "media/pictures.h"
#include "support/files.h"
#include "support/pixels.h"

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

void StartVideo()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
}

// path as the game opens it, from the repo's top folder.
Surface Load(const std::string& path)
{
    Surface s(IMG_Load(path.c_str()));
    EXPECT_NE(s, nullptr) << path << ": " << IMG_GetError();
    return s;
}

bool IsKey(SDL_Color c)
{
    return c.r == 255 && c.g == 0 && c.b == 255;
}

struct MarkerRun {
    int start, end;  // end is one past the last magenta pixel
};

std::vector<MarkerRun> MarkerRuns(SDL_Surface* font)
{
    std::vector<MarkerRun> runs;
    for (int x = 0; x < font->w; ++x) {
        if (!IsKey(SurfaceColour(font, x, 0))) continue;
        int start = x;
        while (x < font->w && IsKey(SurfaceColour(font, x, 0))) ++x;
        runs.push_back({start, x});
    }
    return runs;
}

// Every picture of the game's list, at the size the game draws it at.
TEST(MediaFiles, PicturesHaveTheirSizesAndKeying)
{
    StartVideo();
    for (const PictureFile& c : GamePictures) {
        SCOPED_TRACE(c.path);
        Surface s = Load(c.path);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, c.width);
        EXPECT_EQ(s->h, c.height);
        if (c.backdrop) {
            EXPECT_EQ(s->w, 320);
            EXPECT_EQ(s->h, 240);
        }
        EXPECT_EQ(s->format->Amask, 0u) << "an alpha channel would make SDL ignore the colour key";
        int keyPixels = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) keyPixels += IsKey(SurfaceColour(s.get(), x, y));
        if (c.keyed)
            EXPECT_GT(keyPixels, 0);
        else
            EXPECT_EQ(keyPixels, 0);
    }
}

TEST(MediaFiles, FontsCarry95MarkersAroundVisibleGlyphs)
{
    StartVideo();
    struct Case {
        const char* file;
        int minHeight, maxHeight;
        int minSpace, maxSpace;
    } cases[] = {{"Ftext.png", 10, 16, 3, 5}, {"Fscore.png", 17, 22, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Surface font = Load(std::string("media/") + c.file);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->format->Amask, 0u);
        EXPECT_GE(font->h, c.minHeight);
        EXPECT_LE(font->h, c.maxHeight);
        std::vector<MarkerRun> runs = MarkerRuns(font.get());
        ASSERT_EQ(runs.size(), 95u);
        int space = runs[1].start - runs[0].end;  // the game spaces words by the gap of '!'
        EXPECT_GE(space, c.minSpace);
        EXPECT_LE(space, c.maxSpace);

        SDL_Color background = SurfaceColour(font.get(), 0, font->h - 1);
        for (size_t k = 0; k + 1 < runs.size(); ++k) {
            // The half-runs drawn with each glyph must be background, and the glyph itself
            // must show something that is not.
            int ink = 0;
            for (int y = 1; y < font->h; ++y) {
                for (int x = runs[k].start; x < runs[k].end; ++x)
                    EXPECT_TRUE(SameColour(SurfaceColour(font.get(), x, y), background))
                        << "run " << k << " at " << x << "," << y;
                for (int x = runs[k].end; x < runs[k + 1].start; ++x)
                    ink += !SameColour(SurfaceColour(font.get(), x, y), background);
            }
            EXPECT_GT(ink, 0) << "glyph for '" << char(33 + k) << "' is empty";
        }
    }
}

TEST(MediaFiles, SceneryPaintsTheLowerScreenAndHidesRestingTargets)
{
    StartVideo();
    Surface room = Load("media/room.png"), top = Load("media/f160_120.png"), middle = Load("media/f2_20_80.png"),
            front = Load("media/f3_0_34.png");
    ASSERT_TRUE(room && top && middle && front);
    struct Layer {
        SDL_Surface* image;
        int y;
    } layers[] = {{room.get(), 0}, {top.get(), 120}, {middle.get(), 160}, {front.get(), 206}};

    // Composite on two different backgrounds: a pixel that differs was never painted.
    Surface screens[2] = {Surface(SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0)),
                          Surface(SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0))};
    const Uint32 sentinels[2] = {0x0000, 0xFFFF};
    for (int i = 0; i < 2; ++i) {
        SDL_FillRect(screens[i].get(), nullptr, sentinels[i]);
        for (const Layer& l : layers) {
            SDL_SetColorKey(l.image, SDL_SRCCOLORKEY, SDL_MapRGB(l.image->format, 255, 0, 255));
            SDL_Rect at{0, (Sint16)l.y, 0, 0};
            SDL_BlitSurface(l.image, nullptr, screens[i].get(), &at);
        }
    }
    int unpainted = 0;
    for (int y = 140; y < 240; ++y)
        for (int x = 0; x < 320; ++x) unpainted += PixelAt(screens[0].get(), x, y) != PixelAt(screens[1].get(), x, y);
    EXPECT_EQ(unpainted, 0);

    // Each row of targets rests behind the layer drawn after it.
    struct Rest {
        const Layer& layer;
        int xs[3];
        int restY;
    } rests[] = {{layers[1], {54, 129, 213}, 141}, {layers[2], {50, 133, 228}, 173}, {layers[3], {35, 134, 249}, 219}};
    for (const Rest& r : rests)
        for (int x0 : r.xs) {
            int seeThrough = 0;
            for (int y = r.restY; y < r.layer.y + r.layer.image->h; ++y)
                for (int x = x0; x < x0 + 50; ++x) seeThrough += IsKey(SurfaceColour(r.layer.image, x, y - r.layer.y));
            EXPECT_EQ(seeThrough, 0) << "target at x " << x0 << " resting at y " << r.restY;
        }
}

TEST(MediaFiles, SoundEffectsLoadAndAreShort)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    for (const char* file : {"media/audio/pop.wav", "media/audio/miss.wav"}) {
        SCOPED_TRACE(file);
        Mix_Chunk* chunk = Mix_LoadWAV(file);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        double seconds = (double)chunk->alen / (rate * channels * ((format & 0xFF) / 8));
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 0.5);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The offset of the first stereo frame at or after FROM in the raw 16-bit output that is
// not silence; the end of the file when there is none.
std::uintmax_t FirstSound(const std::string& path, std::uintmax_t from)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg((std::streamoff)from);
    Sint16 frame[2];
    while (in.read((char*)frame, sizeof frame)) {
        if (frame[0] || frame[1]) return from;
        from += sizeof frame;
    }
    return from;
}

// Runs in a child process: plays the module through SDL's disk audio driver and exits 0
// when two seconds of its output are audible and unclipped.
void PlayMusicToDisk()
{
    std::string out = (fs::temp_directory_path() / ("gallery-music-" + std::to_string(getpid()) + ".raw")).string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        fprintf(stderr, "audio: %s\n", SDL_GetError());
        exit(2);
    }
    Mix_Music* music = Mix_LoadMUS("media/audio/pik.mod");
    if (!music || Mix_PlayMusic(music, 0) != 0) {
        fprintf(stderr, "music: %s\n", Mix_GetError());
        exit(3);
    }
    // The disk driver writes as fast as it can, silence too until the music plays: on a slow
    // machine, or under an emulator, opening the mixer and loading the module leave seconds
    // of it. So the output counts from its first sound: wait until three seconds follow it
    // (bounded, not timed).
    const std::uintmax_t wanted = 22050 * 4 * 3;
    std::uintmax_t sound = 0;  // where the first sound is, or how far there was none
    for (int i = 0; i < 600; ++i) {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(out, ec);
        if (!ec && size >= sound + wanted) {
            sound = FirstSound(out, sound);
            if (size >= sound + wanted) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();

    std::string bytes = ReadWholeFile(out);
    fs::remove(out);
    if (bytes.size() < sound + wanted) {
        fprintf(stderr, "only %zu bytes of output, the first sound at %ju\n", bytes.size(), sound);
        exit(4);
    }
    // Skip the first half second of the music, measure the next two.
    const Sint16* samples = (const Sint16*)(bytes.data() + sound);
    double sum = 0;
    int peak = 0, n = 0;
    for (size_t i = 22050 * 2 / 2; i < 22050 * 2 * 5 / 2; ++i, ++n) {
        sum += (double)samples[i] * samples[i];
        peak = std::max(peak, std::abs((int)samples[i]));
    }
    double rms = std::sqrt(sum / n);
    fprintf(stderr, "music rms %.0f peak %d\n", rms, peak);
    exit(rms > 500 && peak < 32767 ? 0 : 5);
}

TEST(MediaFiles, MusicLoadsAndPlaysAudibly)
{
#ifdef GALLERY_EMULATOR
    // Under an emulator the test program cannot start itself again, as the threadsafe style
    // does; nothing else runs in this process yet, so a plain fork serves as well.
    GTEST_FLAG_SET(death_test_style, "fast");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    EXPECT_EXIT(PlayMusicToDisk(), ::testing::ExitedWithCode(0), "music rms");
}

#ifdef MEDIA_GENERATOR
// The files under `folder`, relative to it, in order.
std::vector<std::string> FilesUnder(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(MediaFiles, GeneratorReproducesEveryCommittedFile)
{
    fs::path fresh = MakeTempDir("gallery-media");
    std::string command =
        std::string(MEDIA_GENERATOR) + " " + (fresh / "media").string() + " " + (fresh / "icons").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    struct Folder {
        const char* committed;
        const char* made;
        size_t count;
    } folders[] = {
        {"media", "media", 16u},            // 13 pictures and fonts, the tune and two effects
        {"packaging/icons", "icons", 12u},  // the desktop icon at eight sizes, the page's four
    };
    for (const Folder& folder : folders) {
        SCOPED_TRACE(folder.committed);
        std::vector<std::string> committed = FilesUnder(folder.committed), made = FilesUnder(fresh / folder.made);
        EXPECT_EQ(committed, made);
        EXPECT_EQ(made.size(), folder.count);
        for (const std::string& f : made)
            EXPECT_TRUE(ReadWholeFile(fresh / folder.made / f) == ReadWholeFile(fs::path(folder.committed) / f))
                << f << " differs";
    }
    RemoveFolder(fresh);
}
#endif

}  // namespace
