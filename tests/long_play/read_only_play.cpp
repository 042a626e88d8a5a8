// A game played in a read-only working folder: the game runs, a new high score enters the
// table and shows on the high-score screen, the save fails quietly and leaves no file.
//
// We run as root, for whom a read-only directory is still writable, so each case runs in a
// child with a private mount namespace in which the folder is bind-mounted read-only.
// Exits 77 (skipped) when no mount can be made.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "gallery/targets.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "media/images.h"
#include "scores/high_score_table.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/game_probes.h"
#include "support/pixels.h"
#include "support/test_support.h"

namespace {

enum { PASSED = 0, FAILED = 1, SKIPPED = 77 };

const char OldFile[] = "OLD 30\nOLD 20\nOLD 10\n";

bool Check(bool condition, const char* what)
{
    if (!condition) fprintf(stderr, "FAIL: %s\n", what);
    return condition;
}

std::set<std::string> FolderEntries()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}

// Makes folder read-only in this process's own mount namespace; false when that cannot be.
bool MountReadOnly(const std::string& folder)
{
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    return mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// One pass of the game with one button tapped first.
void Tap(int button)
{
    TapButton(button);
    MainLoopPass();
}

// Pixels of the screen inside the rectangle that differ from the backdrop behind them.
int PixelsDrawnOver(int left, int top, int width, int height)
{
    int drawn = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            drawn += !SameColour(ScreenColour(x, y), SurfaceColour(Backdrop, x, y));
        }
    return drawn;
}

// Runs in the child: the whole game from start-up to the high-score screen.
int PlayCase(const std::string& folder, bool withOldFile)
{
    if (!MountReadOnly(folder)) {
        printf("skipped: no read-only mount can be made here (%s)\n", strerror(errno));
        return SKIPPED;
    }
    if (chdir(folder.c_str()) != 0) return FAILED;
    int probe = open("probe", O_WRONLY | O_CREAT, 0644);
    if (probe >= 0) {
        close(probe);
        unlink("probe");
        printf("skipped: the mounted folder is still writable\n");
        return SKIPPED;
    }

    UseDummyDrivers();
    StartUp();
    bool ok = Check(GameState == STATE_TITLE, "start-up reaches the title");
    // The high-score screen before the game: the first row's name column is bare backdrop
    // when the table has no first name.
    Tap(BUTTON_B);
    ok &= Check(GameState == STATE_HIGH_SCORES, "B on the title opens the high scores");
    int shownBefore = PixelsDrawnOver(120, 60, 34, 14);
    Tap(BUTTON_A);

    Tap(BUTTON_START);
    ok &= Check(GameState == STATE_PLAYING, "START on the title begins play");
    // Every shot at the raised target: 60 hits.
    for (int shot = 0; shot < SHOTS_PER_GAME && GameState == STATE_PLAYING; ++shot) {
        TapButton(AimButton(RaisedSlot));
        Tap(BUTTON_X);
    }
    ok &= Check(Score == SHOTS_PER_GAME, "sixty hits score 60");
    ok &= Check(GameState == STATE_NAME_ENTRY, "the score enters name entry");

    // "AB!": A, then one letter on, then back past A to the exclamation mark.
    Tap(BUTTON_X);
    Tap(BUTTON_RIGHT);
    Tap(BUTTON_X);
    Tap(BUTTON_LEFT);
    Tap(BUTTON_LEFT);
    Tap(BUTTON_X);
    ok &= Check(GameState == STATE_HIGH_SCORES, "the third X opens the high scores");
    MainLoopPass();

    ok &=
        Check(HighScoreTable.names[0] == "AB!" && HighScoreTable.scores[0] == 60, "the table's first entry is AB! 60");
    if (withOldFile)
        ok &= Check(HighScoreTable.names[1] == "OLD" && HighScoreTable.scores[1] == 30 &&
                        HighScoreTable.names[2] == "OLD" && HighScoreTable.scores[2] == 20,
                    "the old entries moved down one");
    int shownAfter = PixelsDrawnOver(120, 60, 34, 14);
    if (!withOldFile) ok &= Check(shownBefore == 0, "an empty first name draws nothing");
    ok &= Check(shownAfter > 20, "the first row's name is drawn on the high-score screen");

    std::set<std::string> expected = {"media"};
    if (withOldFile) expected.insert("scores.dat");
    ok &= Check(FolderEntries() == expected, "no file appeared in the folder");
    if (withOldFile) ok &= Check(ReadWholeFile("scores.dat") == OldFile, "scores.dat is as it was");

    Tap(BUTTON_A);
    ok &= Check(GameState == STATE_TITLE, "A returns to the title");
    printf("%s: new entry %s %d shown (%d pixels of its name drawn, %d before), folder unchanged\n",
           withOldFile ? "with an old table" : "without a score file", HighScoreTable.names[0].c_str(),
           (int)HighScoreTable.scores[0], shownAfter, shownBefore);
    fflush(stdout);
    return ok ? PASSED : FAILED;
}

}  // namespace

int main()
{
    int result = PASSED;
    for (bool withOldFile : {false, true}) {
        std::string folder = MakePlayFolder();
        if (withOldFile && !WriteWholeFile(folder + "/scores.dat", OldFile)) return FAILED;
        fflush(stdout);
        pid_t child = fork();
        if (child == 0) exit(PlayCase(folder, withOldFile));
        int status = 0;
        waitpid(child, &status, 0);
        RemoveFolder(folder);
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : FAILED;
        if (!WIFEXITED(status)) fprintf(stderr, "FAIL: the game ended on signal %d\n", WTERMSIG(status));
        if (code == SKIPPED) return SKIPPED;
        if (code != PASSED) result = FAILED;
    }
    return result;
}
