// "scores.dat": what the reader makes of every kind of file, that a saved table comes back,
// and that a save which cannot finish leaves the old file as it was.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "scores/score_file.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "support/files.h"
#include "support/high_score_support.h"

namespace {

const Table INITIAL = {{"", 0}, {"", 0}, {"", 0}};

// Every test works in a fresh folder of its own and goes back where it was afterwards, so the
// game's relative "scores.dat" lands there.
class InTempDir {
public:
    InTempDir() : home(getcwd(nullptr, 0)), dir(MakeTempDir())
    {
        EXPECT_EQ(0, chdir(dir.c_str()));
        ScoreFileStanding = SCORE_FILE_KEPT;
    }
    ~InTempDir()
    {
        EXPECT_EQ(0, chdir(home));
        free(home);
        chmod(dir.c_str(), 0755);
        RemoveFolder(dir);
    }
    char* home;
    std::string dir;
};

// Runs what and returns what it wrote to standard error; fails the test if it wrote anything
// to standard output. Standard error goes through a pipe, which a file size limit leaves alone.
template <typename Action> std::string ErrorsOf(Action what)
{
    fflush(stderr);
    int ends[2];
    EXPECT_EQ(0, pipe(ends));
    int saved = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);
    testing::internal::CaptureStdout();
    what();
    std::string out = testing::internal::GetCapturedStdout();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string err;
    char part[256];
    for (ssize_t got; (got = read(ends[0], part, sizeof part)) > 0;) err.append(part, (size_t)got);
    close(ends[0]);
    EXPECT_EQ("", out);
    return err;
}

// Runs what, and fails the test if it wrote anything to standard output or error.
template <typename Action> void Silently(Action what)
{
    EXPECT_EQ("", ErrorsOf(what));
}

// How a read case lays out "scores.dat" in the current folder from its bytes.
typedef void (*ScoreFileMaker)(const std::string& bytes);

void Written(const std::string& bytes)
{
    ASSERT_TRUE(WriteWholeFile("scores.dat", bytes));
}

void NoFile(const std::string&) {}

void ADirectory(const std::string&)
{
    ASSERT_EQ(0, mkdir("scores.dat", 0755));
}

// The bytes, then a terabyte of NULs that takes no room on the disk.
void SparseTerabyte(const std::string& bytes)
{
    Written(bytes);
    ASSERT_EQ(0, truncate("scores.dat", 1LL << 40));
}

struct ReadCase {
    const char* what;
    ScoreFileMaker make;
    std::string bytes;  // the file, or what stands before the terabyte of NULs
    Table expected;
};

std::string Bytes(const char* text, size_t size)
{
    return std::string(text, size);
}

std::string Padding(size_t size, char c)
{
    return std::string(size, c);
}

}  // namespace

TEST(ScoreFile, ReadsEveryKindOfFileIntoTheTable)
{
    const std::string pngStart = Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01@", 20);
    const ReadCase cases[] = {
        // As the game writes them.
        {"three entries", Written, "ABC 12\nDEF 7\nGHI -3\n", {{"ABC", 12}, {"DEF", 7}, {"GHI", -3}}},
        {"no final line feed", Written, "ABC 12\nDEF 7\nGHI -3", {{"ABC", 12}, {"DEF", 7}, {"GHI", -3}}},
        {"first high score ever: empty names keep their own zeros",
         Written,
         "AAA 5\n 0\n 0\n",
         {{"AAA", 5}, {"", 0}, {"", 0}}},
        {"names with blanks at their ends, the alphabet's marks",
         Written,
         " AB 9\nAB  8\n.! -60\n",
         {{" AB", 9}, {"AB ", 8}, {".!", -60}}},
        {"a name of blanks", Written, "AB 9\n    0\n  -1\n", {{"AB", 9}, {"   ", 0}, {" ", -1}}},
        {"a blank inside a name", Written, "XYZ 9\nA B 5\nC  1\n", {{"XYZ", 9}, {"A B", 5}, {"C ", 1}}},
        {"fewer than three entries", Written, "ABC 12\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"an entry cut off by the end of the file", Written, "ABC 12\nDEF", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"empty file", Written, "", INITIAL},
        {"only whitespace", Written, " \n\t\r\n\v\f  ", INITIAL},
        {"no file", NoFile, "", INITIAL},
        // Hand-edited.
        {"carriage returns and tabs", Written, "ABC\t12\r\nDEF 7 \t\r\n", {{"ABC", 12}, {"DEF", 7}, {"", 0}}},
        {"blank lines between entries", Written, "\nABC 12\n\n \t\nDEF 7\n", {{"ABC", 12}, {"DEF", 7}, {"", 0}}},
        {"a score with no name before it", Written, "ABC 12\n7\nGHI 1\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a name with no score after it", Written, "ABC 12\nDEF\n7\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"the ends of the 32-bit range, a plus sign, leading zeros",
         Written,
         "MIN -2147483648\nMAX 2147483647\nP +007\n",
         {{"MIN", -2147483647 - 1}, {"MAX", 2147483647}, {"P", 7}}},
        {"a score past the 32-bit range", Written, "ABC 12\nDEF 2147483648\nGHI 1\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a score below the 32-bit range",
         Written,
         "ABC 12\nDEF -2147483649\nGHI 1\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a score word that is not a number", Written, "ABC 12\nDEF 7x\nGHI 1\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a lone sign", Written, "ABC 12\nDEF -\nGHI 1\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a score word of a hundred digits",
         Written,
         "ABC 12\nDEF " + Padding(100, '9') + "\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a name longer than three characters", Written, "ABC 12\nDEFG 7\nGHI 1\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a tab inside a name", Written, "ABC 12\nD\tF 7\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a name outside printable ASCII", Written, "ABC 12\n\xc3\x89 7\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"more than three entries", Written, "A 4\nB 3\nC 2\nD 1\nE 0\n", {{"A", 4}, {"B", 3}, {"C", 2}}},
        {"a word cut by the reader's 4 KiB limit", Written, Padding(4090, '\n') + "ABC 123456\n", INITIAL},
        // Hostile.
        {"binary junk", Written, pngStart + Padding(3000, '\xff'), INITIAL},
        {"NUL bytes", Written, Padding(5000, '\0'), INITIAL},
        {"a NUL inside a name", Written, "ABC 12\n" + Bytes("D\0F 7\n", 6), {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"one enormous line", Written, Padding(8 << 20, 'A'), INITIAL},
        {"an enormous line after an entry",
         Written,
         "ABC 12\n" + Padding(8 << 20, '7'),
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a terabyte (sparse) of NULs after an entry", SparseTerabyte, "ABC 12\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a directory named scores.dat", ADirectory, "", INITIAL},
    };
    for (const ReadCase& test : cases) {
        SCOPED_TRACE(test.what);
        InTempDir folder;
        test.make(test.bytes);
        SetTable(INITIAL);
        Silently([] { LoadHighScores(); });
        if (geteuid() != getuid()) {
            ASSERT_EQ(0, seteuid(getuid()));
        }
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Describe(test.expected), DescribeHeldTable());
    }
}

namespace {

// The files in the current folder whose names start with "scores.dat.", sorted.
std::vector<std::string> FilesBesideTheScoreFile()
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::string name = entry.path().filename();
        if (name.rfind("scores.dat.", 0) == 0) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

// Whatever a save cut short or a player left beside the score file, the save goes through
// and writes through no link; only the old temporary file of earlier versions is tidied away.
TEST(ScoreFile, WritesThreeLinesOfNameSpaceScoreWhateverIsLeftBesideIt)
{
    enum Leftover { NONE, OLD_TEMPORARY_FILE, OLD_TEMPORARY_DIRECTORY, OLD_TEMPORARY_LINK };
    const struct {
        const char* what;
        Leftover leftover;
        std::vector<std::string> left;  // beside "scores.dat" afterwards
    } cases[] = {
        {"nothing", NONE, {}},
        {"a file scores.dat.tmp from a save cut short", OLD_TEMPORARY_FILE, {}},
        {"a directory scores.dat.tmp", OLD_TEMPORARY_DIRECTORY, {"scores.dat.tmp"}},
        {"a link scores.dat.tmp to a file elsewhere", OLD_TEMPORARY_LINK, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        InTempDir folder;
        ASSERT_TRUE(WriteWholeFile("scores.dat", "OLD 1\n"));
        switch (test.leftover) {
        case NONE:
            break;
        case OLD_TEMPORARY_FILE:
            ASSERT_TRUE(WriteWholeFile("scores.dat.tmp", "left by a save cut short"));
            break;
        case OLD_TEMPORARY_DIRECTORY:
            ASSERT_EQ(0, mkdir("scores.dat.tmp", 0755));
            ASSERT_EQ(0, mkdir("scores.dat.tmp/inside", 0755));
            break;
        case OLD_TEMPORARY_LINK:
            ASSERT_TRUE(WriteWholeFile("elsewhere", "keep"));
            ASSERT_EQ(0, symlink("elsewhere", "scores.dat.tmp"));
            break;
        }
        SetTable({{"ABC", 12}, {"A ", -3}, {"", 0}});
        Silently([] { SaveHighScores(); });
        EXPECT_EQ("ABC 12\nA  -3\n 0\n", ReadWholeFile("scores.dat"));
        EXPECT_EQ(test.left, FilesBesideTheScoreFile());
        if (test.leftover == OLD_TEMPORARY_LINK) {
            EXPECT_EQ("keep", ReadWholeFile("elsewhere"));
        }
    }
}

// Every name that name entry can make, from an empty table and from one read from a file
// with negative scores: every length from none to three, a blank or a character of the
// alphabet in each place (so blanks at the start, inside, at the end, and blanks only); scores
// from -60 to 60, ties too. The file is written as the format has it and comes back exactly.
TEST(ScoreFile, EveryTableThatPlayMakesComesBack)
{
    InTempDir folder;
    std::vector<std::string> names;
    size_t letter = 0;
    for (int length = 0; length <= HIGH_SCORE_NAME_LENGTH; ++length) {
        for (int blanks = 0; blanks < (1 << length); ++blanks) {
            std::string name;
            for (int place = 0; place < length; ++place)
                name += (blanks & (1 << place)) ? ' ' : NameAlphabet[letter++ % NameAlphabet.size()];
            names.push_back(name);
        }
    }
    const Table starts[] = {INITIAL, {{"NEG", -10}, {"NEG", -20}, {"NEG", -60}}};
    for (const Table& start : starts) {
        SetTable(start);
        for (size_t game = 0; game < names.size(); ++game) {
            // Every game reaches the table: a tie with the last entry, or a little above it.
            Score = std::min(60, (int)HighScoreTable.scores[2] + (int)(game % 4) * 3);
            NameText = names[game];
            ASSERT_TRUE(IsHighScore());
            AddHighScore();
            SaveHighScores();

            Table held;
            std::string lines;
            for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
                held.push_back({HighScoreTable.names[slot], HighScoreTable.scores[slot]});
                lines += HighScoreTable.names[slot] + " " + std::to_string(HighScoreTable.scores[slot]) + "\n";
            }
            ASSERT_EQ(lines, ReadWholeFile("scores.dat"));
            SetTable(INITIAL);
            LoadHighScores();
            EXPECT_EQ(Describe(held), DescribeHeldTable()) << "saved as " << ReadWholeFile("scores.dat");
            SetTable(held);
        }
    }
}

namespace {

// A tiny file system of the test's own, in a mount namespace of the test's own so nothing
// outside the test process sees it. False where the test may not mount (not root).
bool MountTinyFileSystem(const std::string& dir)
{
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=755") == 0;
}

void FillFileSystem()
{
    int fd = open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {}
    EXPECT_EQ(ENOSPC, errno);
    close(fd);
}

// What a failed save leaves at a path: "nothing", "a directory", or the file's bytes.
std::string WhatIsAt(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return "nothing";
    if (S_ISDIR(status.st_mode)) return "a directory";
    return ReadWholeFile(path);
}

// The ways a save is kept from finishing, in the folder that holds the old "scores.dat"
// (a tiny file system of its own when mounted). False when it cannot be done here.
bool ReadOnlyFolder(const std::string& folder, bool mounted)
{
    if (mounted) return mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    // Without a mount, a user other than root still meets a read-only directory.
    return geteuid() != 0 && chmod(folder.c_str(), 0555) == 0;
}

bool DiskFull(const std::string&, bool mounted)
{
    if (mounted) FillFileSystem();
    return mounted;
}

bool FileSizeLimit(const std::string&, bool)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 10;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool ScoreFileIsADirectory(const std::string&, bool)
{
    return unlink("scores.dat") == 0 && mkdir("scores.dat", 0755) == 0;
}

}  // namespace

TEST(ScoreFile, ASaveThatCannotFinishLeavesTheOldFileAsItWas)
{
    const std::string old = "OLD 30\nOLD 20\nOLD 10\n";
    const struct {
        const char* what;
        bool tinyFileSystem;
        bool (*keepFromFinishing)(const std::string& folder, bool mounted);
        std::string scoreFile;  // what "scores.dat" is afterwards; no temporary file is left beside it
    } cases[] = {
        {"read-only directory", true, ReadOnlyFolder, old},
        {"disk full", true, DiskFull, old},
        {"a write fails halfway (file size limit)", false, FileSizeLimit, old},
        {"a directory named scores.dat", false, ScoreFileIsADirectory, "a directory"},
    };
    const std::string reasons[] = {"Read-only file system", "No space left on device", "File too large",
                                   "Is a directory"};
    const Table table = {{"NEW", 40}, {"OLD", 30}, {"OLD", 20}};
    std::string notRun;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        InTempDir folder;
        bool mounted = false;
        std::string mountError;
        if (test.tinyFileSystem) {
            mounted = MountTinyFileSystem(folder.dir);
            if (!mounted) mountError = strerror(errno);
            // Back into the folder: the mount now stands over it.
            ASSERT_EQ(0, chdir(folder.dir.c_str()));
        }
        ASSERT_TRUE(WriteWholeFile("scores.dat", old));

        struct rlimit oldLimit;
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        if (!test.keepFromFinishing(folder.dir, mounted)) {
            ASSERT_TRUE(test.tinyFileSystem && !mounted) << strerror(errno);
            notRun += std::string(" ") + test.what + " (no tmpfs: " + mountError + ");";
            continue;
        }
        SetTable(table);
        // Said once, in one line naming the file and why; a later save says nothing more.
        std::string said = ErrorsOf([] { SaveHighScores(); });
        Silently([] { SaveHighScores(); });
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        EXPECT_EQ("Cannot keep the high scores in " + folder.dir + "/scores.dat (" + reasons[&test - cases] +
                      "); they last for this run only.\n",
                  said);

        EXPECT_EQ(test.scoreFile, WhatIsAt("scores.dat"));
        EXPECT_EQ(std::vector<std::string>(), FilesBesideTheScoreFile());
        EXPECT_EQ(Describe(table), DescribeHeldTable());
        if (mounted) {
            ASSERT_EQ(0, chdir("/"));
            umount2(folder.dir.c_str(), MNT_DETACH);
        }
    }
    if (!notRun.empty()) GTEST_SKIP() << "not run here:" << notRun;
}

namespace {

// Runs the rest of the test as nobody, for whom a file of mode 000 cannot be read (root reads
// any); back to root when it ends.
class AsNobody {
public:
    AsNobody() { EXPECT_TRUE(geteuid() != 0 || seteuid(65534) == 0); }
    ~AsNobody()
    {
        if (geteuid() != getuid()) {
            EXPECT_EQ(0, seteuid(getuid()));
        }
    }
};

}  // namespace

// A score file that is there but cannot be read is not an empty table: the game plays on
// with what it held, says so once, and never writes over the file.
TEST(ScoreFile, AnUnreadableFileIsSaidOnceAndNeverReplaced)
{
    InTempDir folder;
    const std::string old = "OLD 30\nOLD 20\nOLD 10\n";
    ASSERT_TRUE(WriteWholeFile("scores.dat", old));
    ASSERT_EQ(0, chmod(".", 0777));
    ASSERT_EQ(0, chmod("scores.dat", 0));
    SetTable(INITIAL);
    {
        AsNobody nobody;
        int probe = open("scores.dat", O_RDONLY);
        if (probe >= 0) close(probe);
        ASSERT_LT(probe, 0) << "the file is still readable";
        EXPECT_EQ("Cannot read the high scores in " + folder.dir +
                      "/scores.dat (Permission denied): the file is left as it is, and this run's scores are not "
                      "kept.\n",
                  ErrorsOf([] { LoadHighScores(); }));
        EXPECT_EQ(Describe(INITIAL), DescribeHeldTable());
        Score = 12;
        NameText = "NEW";
        Silently([] { SaveNewHighScore(); });
        Silently([] { SaveHighScores(); });
    }
    EXPECT_EQ(Describe({{"NEW", 12}, {"", 0}, {"", 0}}), DescribeHeldTable());
    struct stat status;
    ASSERT_EQ(0, stat("scores.dat", &status));
    EXPECT_EQ(0u, status.st_mode & 07777);
    EXPECT_EQ(old, ReadWholeFile("scores.dat"));
    EXPECT_EQ(std::vector<std::string>(), FilesBesideTheScoreFile());
}

namespace {

// Whether this process waits for a lock (flock) that another holds: /proc/locks marks a
// waiter with "->".
bool WaitingForALock()
{
    std::ifstream locks("/proc/locks");
    std::string line;
    const std::string pid = " " + std::to_string(getpid()) + " ";
    while (std::getline(locks, line)) {
        if (line.find("->") != std::string::npos && line.find("FLOCK") != std::string::npos &&
            line.find(pid) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

// Two copies of the game in one folder: a save waits for the other copy's save to finish,
// then puts its entry into the table as the file holds it by then, so neither entry is lost.
TEST(ScoreFile, ASaveWaitsForAnotherCopysSaveAndKeepsItsEntry)
{
    InTempDir folder;
    ASSERT_TRUE(WriteWholeFile("scores.dat", "OLD 30\nOLD 20\nOLD 10\n"));
    SetTable({{"OLD", 30}, {"OLD", 20}, {"OLD", 10}});
    int locked[2], go[2];
    ASSERT_EQ(0, pipe(locked));
    ASSERT_EQ(0, pipe(go));
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other copy: takes the lock as a save does, and saves its own entry under it.
        int here = open(".", O_RDONLY | O_DIRECTORY);
        char byte = 0;
        if (here < 0 || flock(here, LOCK_EX) != 0 || write(locked[1], "l", 1) != 1 || read(go[0], &byte, 1) != 1)
            _exit(1);
        _exit(WriteWholeFile("scores.dat.other", "OTH 50\nOLD 30\nOLD 20\n") &&
                      rename("scores.dat.other", "scores.dat") == 0
                  ? 0
                  : 1);
    }
    char byte = 0;
    ASSERT_EQ(1, read(locked[0], &byte, 1));
    Score = 25;
    NameText = "NEW";
    std::thread save([] { SaveNewHighScore(); });
    bool waited = false;
    for (int look = 0; look < 10000 && !(waited = WaitingForALock()); ++look) usleep(1000);
    EXPECT_TRUE(waited) << "the save did not wait for the other copy's lock";
    ASSERT_EQ(1, write(go[1], "g", 1));
    save.join();
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {locked[0], locked[1], go[0], go[1]}) close(fd);
    EXPECT_EQ("OTH 50\nOLD 30\nNEW 25\n", ReadWholeFile("scores.dat"));
    EXPECT_EQ(Describe({{"OTH", 50}, {"OLD", 30}, {"NEW", 25}}), DescribeHeldTable());
}
