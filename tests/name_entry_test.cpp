// Name entry driven as the player drives it: button presses through SDL's queue, taken by
// HandleEvents, and the frames drawn by DrawScreen, pass by pass.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "system/controls.h"
#include "system/platform.h"
#include "media/images.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "support/files.h"
#include "support/test_support.h"

namespace {

// "L", "R", "B", "X", "A" push a press (and release) of that button; "." is one main-loop
// pass: HandleEvents takes what was pushed since the last pass, then DrawScreen draws.
void Play(const std::string& keys) {
    for (char key : keys) {
        switch (key) {
        case 'L': TapButton(BUTTON_LEFT); break;
        case 'R': TapButton(BUTTON_RIGHT); break;
        case 'B': TapButton(BUTTON_B); break;
        case 'X': TapButton(BUTTON_X); break;
        case 'A': TapButton(BUTTON_A); break;
        case '.':
            HandleEvents();
            DrawScreen();
            break;
        default: FAIL() << "no key " << key;
        }
    }
}

}  // namespace

TEST(NameEntry, KeySequencesSpellEnterAndLeave) {
    const struct {
        const char* what;
        const char* keys;
        const char* shown;    // NameText after the last pass
        int confirmed;        // NameLength
        int state;
        const char* entered;  // the name in slot 0 and the file, or none
    } cases[] = {
        {"three X without moving the stick", ".X.X.X.", "AAA", 2, STATE_HIGH_SCORES, "AAA"},
        {"LEFT on A shows the exclamation mark", ".L.", "!", 0, STATE_NAME_ENTRY, nullptr},
        {"RIGHT on the exclamation mark shows A", ".L.R.", "A", 0, STATE_NAME_ENTRY, nullptr},
        {"the marks and a blank in third place: a name ending in a blank", ".L.X.L.X.L.X.", "!. ", 2,
         STATE_HIGH_SCORES, "!. "},
        {"B with nothing confirmed does nothing", ".B.", "A", 0, STATE_NAME_ENTRY, nullptr},
        {"B after one confirmed character: current character first, a blank behind", ".X.R.B.", "B ", 0,
         STATE_NAME_ENTRY, nullptr},
        {"... and the next X shows the current character in second place", ".X.R.B.X.", "BB", 1,
         STATE_NAME_ENTRY, nullptr},
        {"B more often than there are confirmed characters", ".X.X.BBB.", "A  ", 0, STATE_NAME_ENTRY, nullptr},
        {"X before the first frame confirms the current character: no gap", "XR.X.X.", "ABB", 2,
         STATE_HIGH_SCORES, "ABB"},
        {"two X before the first frame", "XX.X.", "AAA", 2, STATE_HIGH_SCORES, "AAA"},
        {"two X in one pass with one confirmed enter two characters", ".X.XX.", "AA", 2, STATE_HIGH_SCORES,
         "AA"},
        {"A leaves without saving", ".X.A.", "AA", 1, STATE_TITLE, nullptr},
    };

    OpenTestGame();
    // The score file is written in the working directory, where the game also finds media/.
    char* home = getcwd(nullptr, 0);
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.what) + ": " + test.keys);
        std::string dir = MakeTempDir();
        ASSERT_EQ(0, chdir(dir.c_str()));
        ASSERT_EQ(0, symlink((std::string(home) + "/media").c_str(), "media"));

        // The state a finished game leaves for name entry.
        SwitchBackdrop("media/instructions_320.png");
        LetterIndex = 0;
        NameText.clear();
        NameLength = 0;
        Score = 10;
        for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
            HighScoreTable.names[slot] = "";
            HighScoreTable.scores[slot] = 0;
        }
        SetGameState(STATE_NAME_ENTRY);

        Play(test.keys);

        EXPECT_EQ(test.shown, NameText);
        EXPECT_EQ(test.confirmed, NameLength);
        EXPECT_EQ(test.state, GameState);
        if (test.entered) {
            EXPECT_EQ(test.entered, HighScoreTable.names[0]);
            EXPECT_EQ(10, HighScoreTable.scores[0]);
            EXPECT_EQ(std::string(test.entered) + " 10\n 0\n 0\n", ReadWholeFile("scores.dat"));
        } else {
            EXPECT_EQ("", HighScoreTable.names[0]);
            EXPECT_EQ(0, HighScoreTable.scores[0]);
            EXPECT_EQ("<none>", ReadWholeFile("scores.dat"));
        }
        ASSERT_EQ(0, chdir(home));
        RemoveFolder(dir);
    }
    free(home);
}
