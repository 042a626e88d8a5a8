// The console build when its menu program cannot be started: SDL is already down by then, so
// the game cannot go on drawing or playing; it ends with a failure status instead of
// returning to a caller that would use the closed screen.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <signal.h>

#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/high_score_support.h"
#include "system/controls.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"
#include "system/screen.h"

namespace {

TEST(ConsoleNoMenu, ExitToMenuEndsTheGameWithSdlDown)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitSystem();
    ASSERT_NE(nullptr, Screen);
    // The exit handler runs after ExitToMenu gave up: SDL must be down by then, or the
    // process ends with another status.
    EXPECT_EXIT(
        {
            atexit([] {
                if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0) _exit(3);
            });
            ExitToMenu();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
}

// An audio failure hands over; with no menu to take over, start-up goes no further.
TEST(ConsoleNoMenu, AnAudioFailureWithNoMenuEndsTheGame)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent/gallery-audio.raw", 1);
    // From before start-up, whatever ran before in this process: the mixer only counts a
    // second opening, and a failure shows only on the first.
    while (Mix_QuerySpec(NULL, NULL, NULL)) Mix_CloseAudio();
    SDL_Quit();
    EXPECT_EXIT(InitSystem(), testing::ExitedWithCode(EXIT_FAILURE), "^Unable to initialize audio: .*\n$");
}

// The console shutting down, or a launcher stopping the game: SIGTERM (SIGINT, SIGHUP)
// ends it at the next pass with status 0, without the hand-off (whose missing menu would end
// it with a failure), after keeping a name entry as spelled so far.
TEST(ConsoleNoMenu, ASignalToEndKeepsTheNameEntryAndEndsCleanly)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PreparePlatform(0, nullptr);
    InitSystem();
    ASSERT_NE(nullptr, Screen);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::string folder = MakeTempDir("gallery-console");
        SetTable({{"AAA", -99}, {"BBB", -99}, {"CCC", -99}});
        SetGameState(STATE_NAME_ENTRY);
        NameText = "BQ";
        NameLength = 1;
        Score = 7;
        EXPECT_EXIT(
            {
                if (chdir(folder.c_str()) != 0) abort();
                raise(signal);
                MainLoopPass();
                fprintf(stderr, "still running\n");
                abort();
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ("B 7\nAAA -99\nBBB -99\n", ReadWholeFile(folder + "/scores.dat"));
        RemoveFolder(folder);
    }
}

}  // namespace
