// Long play: a bot of random presses plays a few hundred whole games in one process of the
// real game (real start-up, real passes, real media, the real score file in a folder of its
// own). Built with the sanitizers it shows that no game reads, writes or leaks what it should
// not; the resident memory after the last game against the tenth shows that nothing a game
// loads (playfield, backdrops) piles up.
//
// Usage: long_play [games] [seed] [--plant-leak]
// --plant-leak loses one allocation before returning, to prove the leak check is listening.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <random>
#include <string>

#include "gallery/targets.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/game_probes.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

// Every button but SELECT, which would end the run through the credits.
const int AnyButtons[] = {BUTTON_UP,         BUTTON_UP_LEFT,  BUTTON_LEFT,     BUTTON_DOWN_LEFT, BUTTON_DOWN,
                          BUTTON_DOWN_RIGHT, BUTTON_RIGHT,    BUTTON_UP_RIGHT, BUTTON_START,     BUTTON_L,
                          BUTTON_R,          BUTTON_A,        BUTTON_B,        BUTTON_Y,         BUTTON_X,
                          BUTTON_VOL_UP,     BUTTON_VOL_DOWN, BUTTON_CLICK};

struct Bot {
    std::mt19937 random;
    double skill = 0.5;  // chance that a shot is aimed at the raised slot, chosen per game

    explicit Bot(unsigned seed) : random(seed) {}

    double Chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }
    int AnyButton() { return AnyButtons[random() % (sizeof AnyButtons / sizeof AnyButtons[0])]; }

    // A press, and most of the time its release in the same pass.
    void Press(int button)
    {
        PushButton(button, true);
        if (Chance() < 0.8) PushButton(button, false);
    }

    // Pushes this pass's presses for the screen showing. Returns true when it pressed START
    // on the title.
    bool PlayPass()
    {
        switch (GameState) {
        case STATE_TITLE:
            if (Chance() < 0.8) {
                skill = Chance();
                Press(BUTTON_START);
                // Now and then the game is left at once, during its get-ready picture.
                if (Chance() < 0.03) Press(BUTTON_A);
                return true;
            }
            Press(AnyButton());
            return false;
        case STATE_PLAYING:
            if (Chance() < 0.002) Press(BUTTON_A);  // leaving a game half played
            if (Chance() < 0.05) {
                int button = AnyButton();
                if (button != BUTTON_A) Press(button);
            }
            Press(Chance() < skill ? AimButton(RaisedSlot) : AimButton(1 + (int)(random() % 9)));
            if (Chance() < 0.9) Press(BUTTON_X);
            return false;
        case STATE_NAME_ENTRY: {
            double roll = Chance();
            if (roll < 0.45)
                Press(BUTTON_X);
            else if (roll < 0.65)
                Press(BUTTON_RIGHT);
            else if (roll < 0.8)
                Press(BUTTON_LEFT);
            else if (roll < 0.9)
                Press(BUTTON_B);
            else if (roll < 0.92)
                Press(BUTTON_A);
            else
                Press(AnyButton());
            return false;
        }
        default:
            // Result, high scores, instructions: mostly back to the title.
            Press(Chance() < 0.7 ? BUTTON_A : AnyButton());
            return false;
        }
    }
};

struct Tally {
    int games = 0;
    int finished = 0;  // all 60 shots fired
    int named = 0;     // a name entered and the table saved
    int left = 0;      // A during play or the get-ready picture
    long passes = 0;
};

// A game goes from START on the title back to the title; the last pass of each is noted.
void CountGameEnd(Tally& tally, bool sawShotsOut, bool sawHighScores)
{
    ++tally.games;
    if (sawShotsOut)
        ++tally.finished;
    else
        ++tally.left;
    if (sawHighScores) ++tally.named;
}

// In a sanitizer build: empties AddressSanitizer's hold-back of freed blocks (kept to catch
// late uses) and hands free memory back, so that the figure is the game's own memory.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

// VmRSS of this process in kB, from /proc/self/status; -1 if it cannot be read.
long ResidentKilobytes()
{
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmRSS:", 6) == 0) {
            kilobytes = strtol(line + 6, nullptr, 10);
            break;
        }
    }
    fclose(status);
    return kilobytes;
}

long GameResidentKilobytes()
{
    if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
    return ResidentKilobytes();
}

// Kept outside any frame of main, so that nothing but this pointer could have held it.
void* volatile PlantedLeak = nullptr;

__attribute__((noinline)) void PlantLeak()
{
    PlantedLeak = malloc(4000);
    memset(PlantedLeak, 1, 4000);
    PlantedLeak = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    int games = 200;
    unsigned seed = 20240607;
    bool plantLeak = false;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--plant-leak") == 0)
            plantLeak = true;
        else if (positional++ == 0)
            games = atoi(argv[i]);
        else
            seed = (unsigned)strtoul(argv[i], nullptr, 10);
    }

    UseDummyDrivers();
    std::string folder = MakePlayFolder();
    if (chdir(folder.c_str()) != 0) return 1;
    StartUp();
    // The game's own draws from the same seed (start-up seeded them from the clock), so that
    // a failing run can be played again.
    srand(seed);

    Bot bot(seed);
    Tally tally;
    bool inGame = false, sawShotsOut = false, sawHighScores = false;
    long rssAtTen = -1, rssAtEnd = -1;
    long passesThisGame = 0;
    bool stuck = false;
    while (tally.games < games) {
        bool started = bot.PlayPass();
        MainLoopPass();
        // The test hooks note every wait; the list would grow with the run and blur the figure.
        RecordedDelays.clear();
        ++tally.passes;
        ++passesThisGame;
        if (started && GameState != STATE_TITLE) inGame = true;
        if (inGame && ShotsLeft == 0) sawShotsOut = true;
        if (inGame && GameState == STATE_HIGH_SCORES) sawHighScores = true;
        bool ended = (started && GameState == STATE_TITLE) || (inGame && GameState == STATE_TITLE);
        if (ended) {
            CountGameEnd(tally, sawShotsOut, sawHighScores);
            inGame = sawShotsOut = sawHighScores = false;
            passesThisGame = 0;
            if (tally.games == 10) rssAtTen = GameResidentKilobytes();
            if (tally.games == games) rssAtEnd = GameResidentKilobytes();
        }
        if (passesThisGame > 20000) {
            fprintf(stderr, "game %d never came back to the title (state %d)\n", tally.games + 1, GameState);
            stuck = true;
            break;
        }
    }
    if (rssAtTen < 0) rssAtTen = rssAtEnd;

    if (chdir("/") != 0) perror("chdir /");
    RemoveFolder(folder);

    printf("long play: seed %u, %d games (%d played out, %d left, %d with a name entered) in %ld passes\n", seed,
           tally.games, tally.finished, tally.left, tally.named, tally.passes);
    long growth = rssAtEnd - rssAtTen;
    printf("resident memory: %ld kB after game 10, %ld kB after game %d: %+ld kB\n", rssAtTen, rssAtEnd, tally.games,
           growth);
    bool ok = !stuck;
    if (rssAtTen < 0 || rssAtEnd < 0) {
        printf("FAIL: VmRSS could not be read\n");
        ok = false;
    } else if (games >= 10 && (growth > 1024 || growth < -1024)) {
        printf("FAIL: resident memory moved by more than 1024 kB between game 10 and game %d\n", tally.games);
        ok = false;
    }
    if (games >= 50 && (tally.finished == 0 || tally.named == 0 || tally.left == 0)) {
        printf("FAIL: the bot never reached one of: a played-out game, a name entry, a left game\n");
        ok = false;
    }
    fflush(stdout);
    if (plantLeak) PlantLeak();
    // A plain return: the leak check runs as the process ends, after the game's own exit work.
    return ok ? 0 : 1;
}
