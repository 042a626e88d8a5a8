// A game played where it cannot keep its table: a read-only working folder, and a score file
// the player may not read. The game runs, a new high score enters the table and shows on the
// high-score screen, one line on standard error says that the table cannot be kept (or read)
// and where, and the folder is left as it was.
//
// We run as root, for whom a read-only directory is still writable, so each case runs in a
// child: with a private mount namespace in which the folder is bind-mounted read-only, or as
// the player nobody (uid 65534). Exits 77 (skipped) when no mount can be made.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

// How the folder is kept from the game.
enum Standing { MOUNTED_READ_ONLY, READ_ONLY_FOR_PLAYER, UNREADABLE_FOR_PLAYER };
struct PlayCaseRecord {
    const char* what;
    Standing standing;
    bool withOldFile;
    const char* said;  // the one line on standard error, after the file's path
};
const PlayCaseRecord Cases[] = {
    {"read-only mount, no score file", MOUNTED_READ_ONLY, false,
     " (Read-only file system); they last for this run only."},
    {"read-only mount, an old table", MOUNTED_READ_ONLY, true,
     " (Read-only file system); they last for this run only."},
    {"a folder the player may not write", READ_ONLY_FOR_PLAYER, true,
     " (Permission denied); they last for this run only."},
    {"a score file the player may not read", UNREADABLE_FOR_PLAYER, true,
     " (Permission denied): the file is left as it is, and this run's scores are not kept."},
};

// Runs the rest of the child as the player nobody.
bool BecomeNobody()
{
    return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0;
}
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

// Runs in the child: the whole game from start-up to the high-score screen, its standard
// error in errors.
int PlayCase(const std::string& folder, const PlayCaseRecord& test, const std::string& errors)
{
    bool withOldFile = test.withOldFile;
    bool oldShown = withOldFile && test.standing != UNREADABLE_FOR_PLAYER;
    if (test.standing == MOUNTED_READ_ONLY && !MountReadOnly(folder)) {
        printf("skipped: no read-only mount can be made here (%s)\n", strerror(errno));
        return SKIPPED;
    }
    if (test.standing == READ_ONLY_FOR_PLAYER && chmod(folder.c_str(), 0555) != 0) return FAILED;
    if (test.standing == UNREADABLE_FOR_PLAYER &&
        (chmod(folder.c_str(), 0777) != 0 || chmod((folder + "/scores.dat").c_str(), 0) != 0))
        return FAILED;
    if (test.standing != MOUNTED_READ_ONLY && !BecomeNobody()) return FAILED;
    if (chdir(folder.c_str()) != 0) return FAILED;
    int probe = open("probe", O_WRONLY | O_CREAT, 0644);
    if (probe >= 0 && test.standing != UNREADABLE_FOR_PLAYER) {
        close(probe);
        unlink("probe");
        printf("skipped: the folder is still writable\n");
        return SKIPPED;
    }
    if (probe >= 0) {
        close(probe);
        unlink("probe");
    }
    int errorFile = open(errors.c_str(), O_WRONLY | O_TRUNC);
    if (errorFile < 0 || dup2(errorFile, 2) < 0) return FAILED;
    close(errorFile);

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
    if (oldShown)
        ok &= Check(HighScoreTable.names[1] == "OLD" && HighScoreTable.scores[1] == 30 &&
                        HighScoreTable.names[2] == "OLD" && HighScoreTable.scores[2] == 20,
                    "the old entries moved down one");
    int shownAfter = PixelsDrawnOver(120, 60, 34, 14);
    if (!oldShown) ok &= Check(shownBefore == 0, "an empty first name draws nothing");
    ok &= Check(shownAfter > 20, "the first row's name is drawn on the high-score screen");

    std::set<std::string> expected = {"media"};
    if (withOldFile) expected.insert("scores.dat");
    ok &= Check(FolderEntries() == expected, "no file appeared in the folder");
    if (test.standing == UNREADABLE_FOR_PLAYER) {
        struct stat status;
        ok &= Check(stat("scores.dat", &status) == 0 && (status.st_mode & 07777) == 0, "scores.dat keeps its mode");
    } else if (withOldFile) {
        ok &= Check(ReadWholeFile("scores.dat") == OldFile, "scores.dat is as it was");
    }

    Tap(BUTTON_A);
    ok &= Check(GameState == STATE_TITLE, "A returns to the title");
    // Said once, however many saves fail: a second game that enters the table adds nothing.
    Tap(BUTTON_START);
    for (int shot = 0; shot < SHOTS_PER_GAME && GameState == STATE_PLAYING; ++shot) {
        TapButton(AimButton(RaisedSlot));
        Tap(BUTTON_X);
    }
    for (int press = 0; press < 3; ++press) Tap(BUTTON_X);
    ok &= Check(GameState == STATE_HIGH_SCORES, "a second game enters the table");
    fflush(stderr);
    std::string said = ReadWholeFile(errors);
    std::string line = std::string(test.standing == UNREADABLE_FOR_PLAYER ? "Cannot read" : "Cannot keep") +
                       " the high scores in " + folder + "/scores.dat" + test.said + "\n";
    ok &= Check(said == line, "one line says that the table cannot be kept, and where");
    if (said != line) printf("said: %s\nexpected: %s", said.c_str(), line.c_str());
    printf("%s: new entry %s %d shown (%d pixels of its name drawn, %d before), folder unchanged\n", test.what,
           HighScoreTable.names[0].c_str(), (int)HighScoreTable.scores[0], shownAfter, shownBefore);
    fflush(stdout);
    return ok ? PASSED : FAILED;
}

}  // namespace

int main()
{
    int result = PASSED;
    std::string errorsFolder = MakeTempDir();
    chmod(errorsFolder.c_str(), 0777);
    std::string errors = errorsFolder + "/stderr";
    for (const PlayCaseRecord& test : Cases) {
        std::string folder = MakePlayFolder();
        if (test.withOldFile && !WriteWholeFile(folder + "/scores.dat", OldFile)) return FAILED;
        // Written by the child, as nobody where the case plays as the player.
        if (!WriteWholeFile(errors, "") || chmod(errors.c_str(), 0666) != 0) return FAILED;
        fflush(stdout);
        pid_t child = fork();
        if (child == 0) exit(PlayCase(folder, test, errors));
        int status = 0;
        waitpid(child, &status, 0);
        chmod(folder.c_str(), 0755);
        RemoveFolder(folder);
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : FAILED;
        if (!WIFEXITED(status)) fprintf(stderr, "FAIL: the game ended on signal %d\n", WTERMSIG(status));
        if (code == SKIPPED) printf("%s: skipped\n", test.what);
        if (code == SKIPPED && test.standing == MOUNTED_READ_ONLY) result = result == PASSED ? SKIPPED : result;
        if (code != PASSED && code != SKIPPED) result = FAILED;
    }
    RemoveFolder(errorsFolder);
    return result;
}
