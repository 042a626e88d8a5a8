// The console build's hand-off (ExitToMenu): after the real InitSystem with SDL's
// disk audio driver, the fake menu program reports the folder it started in, its arguments,
// and whether the game's audio device was still open, that is whether SDL was shut down
// before the menu took over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "system/controls.h"
#include "system/menu_hand_off.h"
#include "system/screen.h"
#include "shell/startup.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

using Report = std::map<std::string, std::vector<std::string>>;

Report ReadReport(const fs::path& path)
{
    Report report;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(": ");
        if (colon != std::string::npos) report[line.substr(0, colon)].push_back(line.substr(colon + 2));
    }
    return report;
}

// Whether this process holds a descriptor on the file.
bool OpenHere(const fs::path& file)
{
    std::error_code ignored;
    fs::path wanted = fs::canonical(file, ignored);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ignored))
        if (fs::read_symlink(entry.path(), ignored) == wanted) return true;
    return false;
}

class ConsoleHandOff : public testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempDir("gallery-console");
        report = folder / "report.txt";
        audio = folder / "audio.raw";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
        setenv("FAKE_MENU_REPORT", report.c_str(), 1);
    }
    void TearDown() override { RemoveFolder(folder); }
    fs::path folder, report, audio;
};

TEST_F(ConsoleHandOff, MenuStartsInItsFolderWithItsPathAloneAfterSdlIsDown)
{
    EXPECT_EXIT(
        {
            InitSystem();
            // The game is up with its audio device open, and the console's joystick
            // events are left as they are.
            if (!OpenHere(audio)) {
                fprintf(stderr, "the disk audio device was not open before the hand-off\n");
                _exit(3);
            }
            if (SDL_GetEventFilter()) {
                fprintf(stderr, "the console build installed an event filter\n");
                _exit(5);
            }
            ExitToMenu();
            fprintf(stderr, "ExitToMenu returned\n");
            _exit(4);
        },
        testing::ExitedWithCode(0), "");
    Report r = ReadReport(report);
    ASSERT_FALSE(r.empty()) << "the menu program did not run";
    ASSERT_EQ(1u, r["cwd"].size());
    EXPECT_EQ(fs::canonical(MENU_DIR).string(), r["cwd"][0]);
    EXPECT_EQ(std::vector<std::string>{"1"}, r["argc"]);
    EXPECT_EQ(std::vector<std::string>{MENU_PATH}, r["argv"]);
    EXPECT_EQ(std::vector<std::string>{"no"}, r["disk audio open"]) << "SDL was still up when the menu started";
    EXPECT_TRUE(fs::exists(audio)) << "the disk driver never opened its file";
    EXPECT_EQ(0, SCREEN_DEPTH) << "the console opens its screen at the display's depth";
}

// The check above can fail: a menu started with SDL still up finds the audio device open.
TEST_F(ConsoleHandOff, TheMenuWouldSeeAnAudioDeviceLeftOpen)
{
    EXPECT_EXIT(
        {
            InitSystem();
            execl(MENU_PATH, MENU_PATH, (char*)NULL);
            _exit(4);
        },
        testing::ExitedWithCode(0), "");
    Report r = ReadReport(report);
    EXPECT_EQ(std::vector<std::string>{"yes"}, r["disk audio open"]);
}

}  // namespace
