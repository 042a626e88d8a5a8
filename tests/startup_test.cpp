// The real `gallery` binary started as a player starts it: the start-up line, and every
// fatal start-up path with its exact message and the desktop's hand-off (a non-zero exit
// status before the title), and the desktop that plays on without a sound device. Each case
// runs on classic SDL 1.2 and on sdl12-compat.
//
// The binary waits for real (this process's SDL_Delay stand-in does not reach it), so a
// run that gets past the checks is ended by the test once it has seen what it needs.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/programs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string StartLine = "\n App started \n";
const std::string FontMessage = "An error occured while loading the font.";
// A display number no test starts a server on.
const char UnusedDisplay[] = ":319";

// A working folder for one run: media/ with every file of the repo's media linked in,
// except `missing` (left out) and `garbled` (a copy cut short after 40 bytes).
struct GameFolder {
    fs::path root;
    GameFolder(const std::string& missing = "", const std::string& garbled = "")
    {
        root = MakeTempDir("gallery-startup");
        fs::path source = fs::path(SOURCE_DIR) / "media";
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            fs::path relative = fs::relative(entry.path(), source);
            fs::path target = root / "media" / relative;
            if (entry.is_directory()) {
                fs::create_directories(target);
                continue;
            }
            fs::create_directories(target.parent_path());
            std::string name = relative.string();
            if (name == missing) continue;
            if (name == garbled) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::string head(40, '\0');
                in.read(&head[0], 40);
                std::ofstream(target, std::ios::binary) << head;
                continue;
            }
            fs::create_symlink(entry.path(), target);
        }
    }
    ~GameFolder() { RemoveFolder(root); }
};

struct GameRun {
    std::string out, err;
    bool exited = false;  // ended by itself with an exit status
    int status = -1;
    bool stoppedByTest = false;
    double seconds = 0;
};

// Runs the gallery binary in `folder` with SDL's dummy drivers (unless `env` says
// otherwise: "NAME=value" sets, "NAME" alone unsets), on the classic library or on
// sdl12-compat. The test ends the run when standard output holds `stopAfter` bytes, or
// after `timeoutSeconds`; with `signalAtStop`, it sends that signal when standard output holds
// `stopAfter` bytes and lets the game end by itself. With `merged`, standard error goes into
// `out` as well.
GameRun RunGallery(const fs::path& folder, bool compat, std::vector<std::string> env, size_t stopAfter = 0,
                   double timeoutSeconds = 20, bool merged = false, int signalAtStop = 0)
{
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        size_t eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL12COMPAT_WINDOW_SCALING", "SDL_DISKAUDIOFILE", "LD_LIBRARY_PATH"})
        vars.erase(name);
    vars["SDL_VIDEODRIVER"] = "dummy";
    vars["SDL_AUDIODRIVER"] = "dummy";
    if (compat) vars["LD_LIBRARY_PATH"] = CompatLibraryFolder();
    for (const std::string& entry : env) {
        size_t eq = entry.find('=');
        if (eq == std::string::npos)
            vars.erase(entry);
        else
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    std::vector<std::string> strings;
    for (const auto& [name, value] : vars) strings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(&s[0]);
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) abort();
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(120);
        dup2(outPipe[1], 1);
        dup2(merged ? outPipe[1] : errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        ExecProgram(GALLERY_BINARY, {GALLERY_BINARY}, envp.data());
        _exit(121);
    }
    close(outPipe[1]);
    close(errPipe[1]);

    GameRun run;
    bool outOpen = true, errOpen = true, signalled = false;
    while (outOpen || errOpen) {
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        bool enough = stopAfter && run.out.size() >= stopAfter;
        if (enough && signalAtStop && !signalled) {
            kill(pid, signalAtStop);
            signalled = true;
        }
        if ((enough && !signalAtStop) || elapsed > timeoutSeconds) {
            kill(pid, SIGKILL);
            run.stoppedByTest = true;
            break;
        }
        pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0}, {errOpen ? errPipe[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 50) <= 0) continue;
        char buffer[4096];
        if (fds[0].revents) {
            ssize_t n = read(outPipe[0], buffer, sizeof buffer);
            if (n > 0)
                run.out.append(buffer, n);
            else
                outOpen = false;
        }
        if (fds[1].revents) {
            ssize_t n = read(errPipe[0], buffer, sizeof buffer);
            if (n > 0)
                run.err.append(buffer, n);
            else
                errOpen = false;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(outPipe[0]);
    close(errPipe[0]);
    if (!run.stoppedByTest && WIFEXITED(status)) {
        run.exited = true;
        run.status = WEXITSTATUS(status);
    }
    return run;
}

std::string Describe(const GameRun& run)
{
    return "status " + std::to_string(run.status) + (run.exited ? "" : " (did not exit by itself)") + ", after " +
           std::to_string(run.seconds) + " s\nstdout: [" + run.out + "]\nstderr: [" + run.err + "]";
}

class StartUp : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && CompatLibraryFolder().empty()) GTEST_SKIP() << "sdl12-compat is not installed";
    }
    bool Compat() const { return GetParam(); }
};

std::string LibraryName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "compat" : "classic";
}

// The line comes first and alone, flushed at once: it is there while the splash is still
// up, and nothing else is written on a good start.
TEST_P(StartUp, WritesTheFifteenByteLineFirstAndFlushesIt)
{
    GameFolder folder;
    GameRun run = RunGallery(folder.root, Compat(), {}, StartLine.size());
    ASSERT_TRUE(run.stoppedByTest) << "the game ended on its own: " << Describe(run);
    EXPECT_EQ(StartLine, run.out) << Describe(run);
    EXPECT_EQ(15u, StartLine.size());
    EXPECT_EQ("", run.err) << Describe(run);
}

// SIGTERM or SIGINT during start-up, before SDL is up or while it comes up and the game's
// own handlers are not yet in place, ends the game as a close request does, at its first
// pass: status 0, nothing said.
TEST_P(StartUp, ASignalDuringStartUpEndsTheGameCleanly)
{
    GameFolder folder;
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        GameRun run = RunGallery(folder.root, Compat(), {}, StartLine.size(), 20, false, signal);
        EXPECT_TRUE(run.exited && run.status == 0) << Describe(run);
        EXPECT_EQ(StartLine, run.out) << Describe(run);
        EXPECT_EQ("", run.err) << Describe(run);
    }
}

// With both streams on one pipe, the line stands before the font message.
TEST_P(StartUp, WritesTheLineBeforeAnyFailureMessage)
{
    GameFolder folder("Fscore.png");
    GameRun run = RunGallery(folder.root, Compat(), {}, 0, 20, true);
    EXPECT_EQ(StartLine + FontMessage + "\nUnable to load media/Fscore.png: missing\n", run.out) << Describe(run);
}

// A game that comes up runs on: it is still going after the splash and the title's wait.
TEST_P(StartUp, KeepsRunningPastTheSplash)
{
    GameFolder folder;
    GameRun run = RunGallery(folder.root, Compat(), {}, 0, 4.0);
    EXPECT_TRUE(run.stoppedByTest) << Describe(run);
    EXPECT_EQ(StartLine, run.out);
    EXPECT_EQ("", run.err);
}

INSTANTIATE_TEST_SUITE_P(Library, StartUp, testing::Bool(), LibraryName);

// How a fatal path's standard error must look.
enum class Message {
    Font,         // exactly the 40 bytes first, then one line naming the font file
    PictureLine,  // one line naming the file
    SdlInit,      // "Unable to initialize SDL: <SDL's text>\n"
    VideoMode,    // "Unable to set the video mode: <SDL's text>\n"
    NoDisplay,    // one line that says there is no display
    Unreachable,  // "Unable to open the display <name>: <SDL's text> (...)\n"
};

struct FatalCase {
    const char* name;
    const char* missing;  // media file left out
    const char* garbled;  // media file cut short
    std::vector<std::string> env;
    Message classic;  // what the game writes on classic SDL 1.2
    Message compat;   // and on sdl12-compat, where SDL itself behaves differently
};

const FatalCase FatalCases[] = {
    {"NoScoreFont", "Fscore.png", "", {}, Message::Font, Message::Font},
    {"GarbledScoreFont", "", "Fscore.png", {}, Message::Font, Message::Font},
    {"NoTextFont", "Ftext.png", "", {}, Message::Font, Message::Font},
    {"GarbledTextFont", "", "Ftext.png", {}, Message::Font, Message::Font},
    {"NoPenga", "penga.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoRoom", "room.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoF160_120", "f160_120.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoF2_20_80", "f2_20_80.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoF3_0_34", "f3_0_34.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoDropa", "dropa.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoStatic", "statict_94_59.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoSplash", "splash.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoTitle", "title_320.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoIntro", "intro_320.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"NoInstructions", "instructions_320.png", "", {}, Message::PictureLine, Message::PictureLine},
    {"GarbledPenga", "", "penga.png", {}, Message::PictureLine, Message::PictureLine},
    {"GarbledTitle", "", "title_320.png", {}, Message::PictureLine, Message::PictureLine},
    // A video driver SDL does not have: SDL_Init fails (on sdl12-compat the start without
    // sound that follows gets SDL up, and the video mode fails instead).
    {"SdlInitFails", "", "", {"SDL_VIDEODRIVER=nonexistent"}, Message::SdlInit, Message::VideoMode},
    {"NoDisplay", "", "", {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}, Message::NoDisplay, Message::NoDisplay},
    // A display that names no server: classic SDL comes up drawing text art in the terminal,
    // sdl12-compat on its offscreen driver; the game refuses both. (No runtime folder, as
    // on a machine without a desktop session, but without the Wayland library's complaint;
    // the D-Bus library that SDL 2 brings up keeps a block to the end, which is its own.)
    {"DisplayNamesNoServer",
     "",
     "",
     {"SDL_VIDEODRIVER", "DISPLAY=" + std::string(UnusedDisplay), "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR=/nonexistent",
      "ASAN_OPTIONS=detect_leaks=0"},
     Message::Unreachable,
     Message::Unreachable},
};

// Names the case in test listings instead of its bytes.
void PrintTo(const FatalCase& c, std::ostream* out)
{
    *out << c.name;
}

// libpng writes a line of its own ("libpng error: ...") for each load of a damaged PNG;
// those are the library's, and only they may stand beside the game's message.
std::string WithoutLibpngLines(const std::string& err)
{
    std::string kept;
    size_t at = 0;
    while (at < err.size()) {
        size_t end = err.find('\n', at);
        size_t next = end == std::string::npos ? err.size() : end + 1;
        if (err.compare(at, 14, "libpng error: ") != 0 || end == std::string::npos) kept += err.substr(at, next - at);
        at = next;
    }
    return kept;
}

class FatalStartUp : public testing::TestWithParam<std::tuple<FatalCase, bool>> {};

TEST_P(FatalStartUp, WritesItsMessageAndEndsBeforeTheTitle)
{
    const FatalCase& c = std::get<0>(GetParam());
    bool compat = std::get<1>(GetParam());
    if (compat && CompatLibraryFolder().empty()) GTEST_SKIP() << "sdl12-compat is not installed";
    bool needsNoServer = c.classic == Message::Unreachable || c.compat == Message::Unreachable;
    if (needsNoServer && access((std::string("/tmp/.X11-unix/X") + (UnusedDisplay + 1)).c_str(), F_OK) == 0)
        GTEST_SKIP() << "an X server is running on " << UnusedDisplay;
    GameFolder folder(c.missing, c.garbled);
    GameRun run = RunGallery(folder.root, compat, c.env);

    // The desktop's hand-off before the title: an exit status that says it failed, and
    // no splash first (2500 ms) — the run is over well before that.
    ASSERT_TRUE(run.exited) << Describe(run);
    EXPECT_NE(0, run.status) << Describe(run);
    EXPECT_LT(run.seconds, 2.5) << Describe(run);
    // Nothing but the line on standard output: in particular no terminal drawing. (Only
    // classic SDL's terminal driver, before the game can refuse it, opens and closes its
    // screen there.)
    if ((compat ? c.compat : c.classic) == Message::Unreachable) {
        EXPECT_EQ(0u, run.out.rfind(StartLine, 0)) << Describe(run);
    } else {
        EXPECT_EQ(StartLine, run.out) << Describe(run);
    }

    const std::string err = WithoutLibpngLines(run.err);
    if (!*c.garbled) {
        EXPECT_EQ(err, run.err) << "no library lines when nothing is damaged";
    }
    switch (compat ? c.compat : c.classic) {
    case Message::Font: {
        std::string file = std::string("media/") + (*c.missing ? c.missing : c.garbled);
        EXPECT_EQ(0u, err.rfind(FontMessage + "\nUnable to load " + file + ": ", 0)) << err;
        EXPECT_EQ(40u, FontMessage.size());
        ASSERT_FALSE(err.empty());
        EXPECT_EQ('\n', err.back()) << err;
        EXPECT_EQ(2, std::count(err.begin(), err.end(), '\n')) << "one line after the message: " << err;
        break;
    }
    case Message::PictureLine: {
        std::string file = std::string("media/") + (*c.missing ? c.missing : c.garbled);
        EXPECT_NE(std::string::npos, err.find(file)) << err;
        ASSERT_FALSE(err.empty());
        EXPECT_EQ('\n', err.back()) << err;
        EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << "one line only: " << err;
        break;
    }
    case Message::SdlInit:
    case Message::VideoMode:
    case Message::Unreachable: {
        Message kind = compat ? c.compat : c.classic;
        const std::string prefix = kind == Message::SdlInit ? "Unable to initialize SDL: "
                                   : kind == Message::VideoMode
                                       ? "Unable to set the video mode: "
                                       : "Unable to open the display " + std::string(UnusedDisplay) + ": ";
        EXPECT_EQ(0u, err.rfind(prefix, 0)) << err;
        EXPECT_GT(err.size(), prefix.size() + 1) << "SDL's error text is missing: " << err;
        ASSERT_FALSE(err.empty());
        EXPECT_EQ('\n', err.back()) << err;
        EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
        break;
    }
    case Message::NoDisplay: {
        std::string lower = err;
        for (char& ch : lower) ch = (char)tolower((unsigned char)ch);
        EXPECT_NE(std::string::npos, lower.find("no display")) << err;
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
        break;
    }
    }
}

std::string FatalName(const testing::TestParamInfo<std::tuple<FatalCase, bool>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_compat" : "_classic");
}

INSTANTIATE_TEST_SUITE_P(Cases, FatalStartUp, testing::Combine(testing::ValuesIn(FatalCases), testing::Bool()),
                         FatalName);

// A desktop whose sound device will not open plays on without sound, after one line that
// says so and why.
struct SilentCase {
    const char* name;
    std::vector<std::string> env;
};

const SilentCase SilentCases[] = {
    // The disk driver starts but cannot open its file, so Mix_OpenAudio fails.
    {"AudioDeviceFails", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/nonexistent/gallery-audio.raw"}},
    // An audio driver SDL does not have: classic SDL_Init lets it pass and Mix_OpenAudio
    // fails; sdl12-compat's SDL_Init itself fails.
    {"NoAudioDriver", {"SDL_AUDIODRIVER=nonexistent"}},
};

void PrintTo(const SilentCase& c, std::ostream* out)
{
    *out << c.name;
}

class SilentStartUp : public testing::TestWithParam<std::tuple<SilentCase, bool>> {};

TEST_P(SilentStartUp, SaysSoInOneLineAndPlaysOnPastTheSplash)
{
    const SilentCase& c = std::get<0>(GetParam());
    bool compat = std::get<1>(GetParam());
    if (compat && CompatLibraryFolder().empty()) GTEST_SKIP() << "sdl12-compat is not installed";
    GameFolder folder;
    GameRun run = RunGallery(folder.root, compat, c.env, 0, 4.0);
    EXPECT_TRUE(run.stoppedByTest) << Describe(run);
    EXPECT_EQ(StartLine, run.out) << Describe(run);
    EXPECT_EQ(0u, run.err.rfind("No sound device (", 0)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("): the game plays without sound.\n")) << run.err;
    EXPECT_GT(run.err.size(), std::string("No sound device (): the game plays without sound.\n").size() + 2)
        << "SDL's reason is missing: " << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("joystick")) << "a reason left over from another call: " << run.err;
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
}

std::string SilentName(const testing::TestParamInfo<std::tuple<SilentCase, bool>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_compat" : "_classic");
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentStartUp, testing::Combine(testing::ValuesIn(SilentCases), testing::Bool()),
                         SilentName);

}  // namespace
