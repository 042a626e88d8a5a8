// The desktop game closed while it runs: a close request from the window, SIGTERM or SIGHUP
// ends it at the next pass with status 0, and during name entry first saves the entry as
// spelled so far, so the score earned is not lost; closed in the pass of the last shot, before
// name entry shows, a score that enters the table is kept the same way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/high_score_support.h"
#include "support/test_support.h"
#include "system/buttons.h"
#include "system/lifecycle.h"
#include "system/player_input.h"

namespace {

enum Closing { WINDOW_CLOSED, TERMINATED, HUNG_UP };

struct ClosingCase {
    const char* what;
    Closing closing;
    int state;
    std::string nameText;   // as name entry holds it: confirmed characters, then the current one
    int nameLength;         // characters confirmed
    std::string saved;      // the file afterwards, "<none>" for no file
    bool lastShot = false;  // in play, the sixtieth shot fired in the pass that takes the close
};

TEST(Closing, DuringNameEntrySavesTheNameSoFarThenEndsWithStatusZero)
{
    const ClosingCase cases[] = {
        {"window closed, two characters confirmed", WINDOW_CLOSED, STATE_NAME_ENTRY, "A C", 2,
         "A  7\nAAA -99\nBBB -99\n"},
        {"SIGTERM, one confirmed", TERMINATED, STATE_NAME_ENTRY, "BQ", 1, "B 7\nAAA -99\nBBB -99\n"},
        {"SIGTERM, none confirmed yet", TERMINATED, STATE_NAME_ENTRY, "A", 0, " 7\nAAA -99\nBBB -99\n"},
        {"SIGHUP (the terminal closed), one confirmed", HUNG_UP, STATE_NAME_ENTRY, "XA", 1, "X 7\nAAA -99\nBBB -99\n"},
        {"SIGHUP on the title", HUNG_UP, STATE_TITLE, "", 0, "<none>"},
        {"window closed on the high scores", WINDOW_CLOSED, STATE_HIGH_SCORES, "", 0, "<none>"},
        {"SIGTERM in play", TERMINATED, STATE_PLAYING, "", 0, "<none>"},
        {"SIGTERM in the pass of the last shot", TERMINATED, STATE_PLAYING, "", 0, " 7\nAAA -99\nBBB -99\n", true},
        {"window closed in the pass of the last shot", WINDOW_CLOSED, STATE_PLAYING, "", 0, " 7\nAAA -99\nBBB -99\n",
         true},
        {"SIGHUP as the game is over", HUNG_UP, STATE_GAME_OVER, "", 0, " 7\nAAA -99\nBBB -99\n"},
    };
    OpenTestGame();
    InstallControls();
    std::string home = std::filesystem::current_path();
    for (const ClosingCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::string folder = MakePlayFolder();
        SetTable({{"AAA", -99}, {"BBB", -99}, {"CCC", -99}});
        SetGameState(test.state);
        NameText = test.nameText;
        NameLength = test.nameLength;
        Score = 7;
        ASSERT_FALSE(CloseIsRequested());
        // Both reach the game the way they do in play: SDL's quit event through the event
        // filter, the signal through the handler InstallControls set.
        EXPECT_EXIT(
            {
                if (chdir(folder.c_str()) != 0) abort();
                if (test.lastShot) {
                    // Whatever the shot does (Score as it stood: 7, a hit scores one), the
                    // score still enters the table.
                    LoadPlayfield();
                    ShotsLeft = 1;
                    Score = 6;
                    AimSlot = RaisedSlot = AIM_CENTRE;
                    TapButton(BUTTON_X);
                }
                if (test.closing != WINDOW_CLOSED) {
                    raise(test.closing == TERMINATED ? SIGTERM : SIGHUP);
                } else {
                    SDL_Event quit;
                    SDL_memset(&quit, 0, sizeof quit);
                    quit.type = SDL_QUIT;
                    SDL_GetEventFilter()(&quit);
                }
                MainLoopPass();
                fprintf(stderr, "still running\n");
                abort();
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ(test.saved, ReadWholeFile(folder + "/scores.dat"));
        RemoveFolder(folder);
    }
    ASSERT_EQ(home, std::filesystem::current_path().string());
}

}  // namespace
