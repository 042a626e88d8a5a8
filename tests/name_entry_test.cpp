// Name entry driven as the player drives it: button presses through SDL's queue, taken by
// HandleEvents, and the frames drawn by DrawScreen, pass by pass.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "system/buttons.h"
#include "system/controls.h"
#include "system/player_input.h"
#include "media/images.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/test_support.h"

namespace {

// A key pressed and let go on the keyboard, through the event filter as SDL's pump hands it.
void PressKey(SDLKey key, SDLMod mod = KMOD_NONE)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_GetEventFilter()(&event);
    event.type = event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_GetEventFilter()(&event);
}

// "L", "R", "B", "X", "A" push a press (and release) of that button; "." is one main-loop
// pass: HandleEvents takes what was pushed since the last pass, then DrawScreen draws.
// Keyboard keys: "a" to "z" the letter keys, "!" Shift+1, "," the full stop key, "_" Space,
// "<" Backspace, "^" Escape.
void Play(const std::string& keys)
{
    for (char key : keys) {
        if (key >= 'a' && key <= 'z') {
            PressKey((SDLKey)(SDLK_a + (key - 'a')));
            continue;
        }
        switch (key) {
        case '!':
            PressKey(SDLK_1, KMOD_LSHIFT);
            break;
        case ',':
            PressKey(SDLK_PERIOD);
            break;
        case '_':
            PressKey(SDLK_SPACE);
            break;
        case '<':
            PressKey(SDLK_BACKSPACE);
            break;
        case '^':
            PressKey(SDLK_ESCAPE);
            break;
        case 'L':
            TapButton(BUTTON_LEFT);
            break;
        case 'R':
            TapButton(BUTTON_RIGHT);
            break;
        case 'B':
            TapButton(BUTTON_B);
            break;
        case 'X':
            TapButton(BUTTON_X);
            break;
        case 'A':
            TapButton(BUTTON_A);
            break;
        case '.':
            HandleEvents();
            DrawScreen();
            break;
        default:
            FAIL() << "no key " << key;
        }
    }
}

}  // namespace

TEST(NameEntry, KeySequencesSpellEnterAndLeave)
{
    const struct {
        const char* what;
        const char* keys;
        const char* shown;  // NameText after the last pass
        int confirmed;      // NameLength
        int state;
        const char* entered;  // the name in slot 0 and the file, or none
    } cases[] = {
        {"three X without moving the stick", ".X.X.X.", "AAA", 2, STATE_HIGH_SCORES, "AAA"},
        {"LEFT on A shows the exclamation mark", ".L.", "!", 0, STATE_NAME_ENTRY, nullptr},
        {"RIGHT on the exclamation mark shows A", ".L.R.", "A", 0, STATE_NAME_ENTRY, nullptr},
        {"the marks and a blank in third place: a name ending in a blank", ".L.X.L.X.L.X.", "!. ", 2, STATE_HIGH_SCORES,
         "!. "},
        {"B with nothing confirmed does nothing", ".B.", "A", 0, STATE_NAME_ENTRY, nullptr},
        {"B after one confirmed character: current character first, a blank behind", ".X.R.B.", "B ", 0,
         STATE_NAME_ENTRY, nullptr},
        {"... and the next X shows the current character in second place", ".X.R.B.X.", "BB", 1, STATE_NAME_ENTRY,
         nullptr},
        {"B more often than there are confirmed characters", ".X.X.BBB.", "A  ", 0, STATE_NAME_ENTRY, nullptr},
        {"X before the first frame confirms the current character: no gap", "XR.X.X.", "ABB", 2, STATE_HIGH_SCORES,
         "ABB"},
        {"two X before the first frame", "XX.X.", "AAA", 2, STATE_HIGH_SCORES, "AAA"},
        {"two X in one pass with one confirmed enter two characters", ".X.XX.", "AA", 2, STATE_HIGH_SCORES, "AA"},
        {"A leaves without saving", ".X.A.", "AA", 1, STATE_TITLE, nullptr},
        {"typed letters, the buttons' among them, enter the name", ".x.a.b.", "XAB", 2, STATE_HIGH_SCORES, "XAB"},
        {"a typed letter stays the current character", ".y.", "YY", 1, STATE_NAME_ENTRY, nullptr},
        {"the marks typed", ".,.!.l.", ".!L", 2, STATE_HIGH_SCORES, ".!L"},
        {"Backspace takes one back", ".r.<.x.<.<.c.d.e.", "CDE", 2, STATE_HIGH_SCORES, "CDE"},
        {"Escape leaves without saving", ".x.^.", "XX", 1, STATE_TITLE, nullptr},
        {"Space confirms the current character", ".c._.z.", "CCZ", 2, STATE_HIGH_SCORES, "CCZ"},
        {"typing and the stick together", ".b.R.X.c.", "BCC", 2, STATE_HIGH_SCORES, "BCC"},
        {"typed before the first frame", "qrs.", "QRS", 2, STATE_HIGH_SCORES, "QRS"},
        {"a fourth letter typed in the same pass does nothing", ".abcd.", "ABC", 2, STATE_HIGH_SCORES, "ABC"},
        {"after the name a letter key is its button again", ".abc.a.", "ABC", 2, STATE_TITLE, "ABC"},
    };

    OpenTestGame();
    InstallControls();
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

// A typed character leaves the game, and the next frame above the flickering interference
// patch, exactly as choosing it with the stick and pressing X does.
TEST(NameEntry, TypingACharacterDrawsWhatTheStickAndXDraw)
{
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"c", "RRX"}, {"x", "LLLLLLX"}, {"a", "X"}, {"!", "LX"}, {",", "LLX"}, {"ab", "XRX"}, {"zy", "LLLLXLX"},
    };
    OpenTestGame();
    InstallControls();
    const SDL_Rect aboveThePatch = {0, 0, 320, 190};
    struct Result {
        std::string name;
        int confirmed, letter, aim;
        SDL_Surface* frame;
    };
    auto play = [](const std::string& keys) {
        SwitchBackdrop("media/instructions_320.png");
        LetterIndex = 0;
        NameText.clear();
        NameLength = 0;
        AimSlot = 3;
        SetGameState(STATE_NAME_ENTRY);
        Play("." + keys + ".");
        return Result{NameText, NameLength, LetterIndex, AimSlot, CopyOfScreen()};
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string("typed ") + test.typed + ", chosen " + test.chosen);
        // The stick moves the letter one pass at a time, as a player sees each step.
        std::string chosen;
        for (char key : std::string(test.chosen)) chosen += std::string(1, key) + (key == 'X' ? "" : ".");
        Result byStick = play(chosen);
        Result typed = play(test.typed);
        EXPECT_EQ(byStick.name, typed.name);
        EXPECT_EQ(byStick.confirmed, typed.confirmed);
        EXPECT_EQ(byStick.letter, typed.letter);
        EXPECT_EQ(AIM_CENTRE, typed.aim);
        EXPECT_EQ(0, CountDifferences(byStick.frame, typed.frame, aboveThePatch));
        EXPECT_EQ(STATE_NAME_ENTRY, GameState);
        SDL_FreeSurface(byStick.frame);
        SDL_FreeSurface(typed.frame);
    }
}
