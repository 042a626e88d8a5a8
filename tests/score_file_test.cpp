// "scores.dat": what the reader makes of every kind of file, that a saved table comes back,
// and that a save which cannot finish leaves the old file as it was.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
    InTempDir() : home(getcwd(nullptr, 0)), dir(MakeTempDir()) { EXPECT_EQ(0, chdir(dir.c_str())); }
    ~InTempDir() {
        EXPECT_EQ(0, chdir(home));
        free(home);
        chmod(dir.c_str(), 0755);
        RemoveFolder(dir);
    }
    char* home;
    std::string dir;
};

// Runs what, and fails the test if it wrote anything to standard output or error.
template <typename Action>
void Silently(Action what) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    what();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("", out);
    EXPECT_EQ("", err);
}

enum FileKind { BYTES, NO_FILE, DIRECTORY, UNREADABLE, SPARSE_TERABYTE };

struct ReadCase {
    const char* what;
    FileKind kind;
    std::string bytes;  // the file, or what stands before the terabyte of NULs
    Table expected;
};

std::string Bytes(const char* text, size_t size) { return std::string(text, size); }

std::string Padding(size_t size, char c) { return std::string(size, c); }

// Sets up "scores.dat" in the current folder as the case says.
void MakeScoreFile(const ReadCase& test) {
    switch (test.kind) {
    case NO_FILE:
        break;
    case BYTES:
    case UNREADABLE:
        ASSERT_TRUE(WriteWholeFile("scores.dat", test.bytes));
        break;
    case DIRECTORY:
        ASSERT_EQ(0, mkdir("scores.dat", 0755));
        break;
    case SPARSE_TERABYTE:
        ASSERT_TRUE(WriteWholeFile("scores.dat", test.bytes));
        ASSERT_EQ(0, truncate("scores.dat", 1LL << 40));
        break;
    }
}

}  // namespace

TEST(ScoreFile, ReadsEveryKindOfFileIntoTheTable) {
    const std::string pngStart = Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01@", 20);
    const ReadCase cases[] = {
        // As the game writes them.
        {"three entries", BYTES, "ABC 12\nDEF 7\nGHI -3\n", {{"ABC", 12}, {"DEF", 7}, {"GHI", -3}}},
        {"no final line feed", BYTES, "ABC 12\nDEF 7\nGHI -3", {{"ABC", 12}, {"DEF", 7}, {"GHI", -3}}},
        {"first high score ever: the lone zeros pair up", BYTES, "AAA 5\n 0\n 0\n",
         {{"AAA", 5}, {"0", 0}, {"", 0}}},
        {"names with blanks at their ends, the alphabet's marks", BYTES, " AB 9\nAB  8\n.! -60\n",
         {{"AB", 9}, {"AB", 8}, {".!", -60}}},
        {"a name of blanks reads like an empty one", BYTES, "AB 9\n   0\n   0\n",
         {{"AB", 9}, {"0", 0}, {"", 0}}},
        {"a blank inside a name ends the reading there", BYTES, "XYZ 9\nA B 5\nCDE 1\n",
         {{"XYZ", 9}, {"", 0}, {"", 0}}},
        {"fewer than three entries", BYTES, "ABC 12\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"an entry cut off by the end of the file", BYTES, "ABC 12\nDEF",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"empty file", BYTES, "", INITIAL},
        {"only whitespace", BYTES, " \n\t\r\n\v\f  ", INITIAL},
        {"no file", NO_FILE, "", INITIAL},
        // Hand-edited.
        {"carriage returns and tabs", BYTES, "ABC\t12\r\nDEF 7\r\n", {{"ABC", 12}, {"DEF", 7}, {"", 0}}},
        {"the ends of the 32-bit range, a plus sign, leading zeros", BYTES,
         "MIN -2147483648\nMAX 2147483647\nP +007\n",
         {{"MIN", -2147483647 - 1}, {"MAX", 2147483647}, {"P", 7}}},
        {"a score past the 32-bit range", BYTES, "ABC 12\nDEF 2147483648\nGHI 1\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a score below the 32-bit range", BYTES, "ABC 12\nDEF -2147483649\nGHI 1\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a score word that is not a number", BYTES, "ABC 12\nDEF 7x\nGHI 1\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a lone sign", BYTES, "ABC 12\nDEF -\nGHI 1\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a score word of a hundred digits", BYTES, "ABC 12\nDEF " + Padding(100, '9') + "\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a name longer than three characters", BYTES, "ABC 12\nDEFG 7\nGHI 1\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a name outside printable ASCII", BYTES, "ABC 12\n\xc3\x89 7\n", {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"more than three entries", BYTES, "A 4\nB 3\nC 2\nD 1\nE 0\n", {{"A", 4}, {"B", 3}, {"C", 2}}},
        {"a word cut by the reader's 4 KiB limit", BYTES, Padding(4090, '\n') + "ABC 123456\n", INITIAL},
        // Hostile.
        {"binary junk", BYTES, pngStart + Padding(3000, '\xff'), INITIAL},
        {"NUL bytes", BYTES, Padding(5000, '\0'), INITIAL},
        {"a NUL inside a name", BYTES, "ABC 12\n" + Bytes("D\0F 7\n", 6), {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"one enormous line", BYTES, Padding(8 << 20, 'A'), INITIAL},
        {"an enormous line after an entry", BYTES, "ABC 12\n" + Padding(8 << 20, '7'),
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a terabyte (sparse) of NULs after an entry", SPARSE_TERABYTE, "ABC 12\n",
         {{"ABC", 12}, {"", 0}, {"", 0}}},
        {"a directory named scores.dat", DIRECTORY, "", INITIAL},
        {"no read permission", UNREADABLE, "ABC 12\n", INITIAL},
    };
    for (const ReadCase& test : cases) {
        SCOPED_TRACE(test.what);
        InTempDir folder;
        MakeScoreFile(test);
        SetTable(INITIAL);
        bool dropped = false;
        if (test.kind == UNREADABLE) {
            // root reads any file, so read as nobody.
            ASSERT_EQ(0, chmod(folder.dir.c_str(), 0755));
            ASSERT_EQ(0, chmod("scores.dat", 0));
            if (geteuid() == 0) {
                ASSERT_EQ(0, seteuid(65534));
                dropped = true;
            }
            int probe = open("scores.dat", O_RDONLY);
            if (probe >= 0) close(probe);
            ASSERT_LT(probe, 0) << "the file is still readable";
        }
        Silently([] { LoadHighScores(); });
        if (dropped) {
            ASSERT_EQ(0, seteuid(0));
        }
        EXPECT_EQ(Describe(test.expected), DescribeHeldTable());
    }
}

TEST(ScoreFile, WritesThreeLinesOfNameSpaceScoreOverALeftoverTemporaryFile) {
    InTempDir folder;
    ASSERT_TRUE(WriteWholeFile("scores.dat", "OLD 1\n"));
    ASSERT_TRUE(WriteWholeFile("scores.dat.tmp", "left by a save cut short"));
    SetTable({{"ABC", 12}, {"A ", -3}, {"", 0}});
    Silently([] { SaveHighScores(); });
    EXPECT_EQ("ABC 12\nA  -3\n 0\n", ReadWholeFile("scores.dat"));
    EXPECT_NE(0, access("scores.dat.tmp", F_OK));
}

// Every table that play can make, from an empty table and from one read from a file with
// negative scores: names of the alphabet's characters, two or three long (two when X is
// pressed twice in one pass), the blank in first or last place; scores from -60 to 60, ties too.
// Read back, names lose blanks at their ends, and two empty slots at the bottom pair their
// lone zeros into a name "0" with score 0, as the file format has it.
TEST(ScoreFile, EveryTableThatPlayMakesComesBack) {
    InTempDir folder;
    std::vector<std::string> names;
    for (size_t i = 0; i < NameAlphabet.size(); ++i) {
        std::string name = {NameAlphabet[i], NameAlphabet[(i * 7 + 3) % 29], NameAlphabet[(i * 13 + 5) % 29]};
        if (name[1] == ' ') name[1] = 'Q';  // a blank inside a name makes a malformed entry
        names.push_back(name);
        names.push_back(name.substr(0, 2));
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

            Table expected;
            for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
                std::string name = HighScoreTable.names[slot];
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                expected.push_back({name, HighScoreTable.scores[slot]});
            }
            if (HighScoreTable.names[1].empty() && HighScoreTable.names[2].empty()) expected[1].name = "0";

            Table held;
            for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
                held.push_back({HighScoreTable.names[slot], HighScoreTable.scores[slot]});
            }
            SetTable(INITIAL);
            LoadHighScores();
            EXPECT_EQ(Describe(expected), DescribeHeldTable()) << "saved as " << ReadWholeFile("scores.dat");
            SetTable(held);
        }
    }
}

namespace {

// A tiny file system of the test's own, in a mount namespace of the test's own so nothing
// outside the test process sees it. False where the test may not mount (not root).
bool MountTinyFileSystem(const std::string& dir) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=755") == 0;
}

void FillFileSystem() {
    int fd = open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(ENOSPC, errno);
    close(fd);
}

enum SaveFailure { READ_ONLY_DIRECTORY, DISK_FULL, WRITE_FAILS, TEMPORARY_NAME_TAKEN, SCORE_FILE_IS_DIRECTORY };

}  // namespace

TEST(ScoreFile, ASaveThatCannotFinishLeavesTheOldFileAsItWas) {
    const struct {
        const char* what;
        SaveFailure failure;
    } cases[] = {
        {"read-only directory", READ_ONLY_DIRECTORY},
        {"disk full", DISK_FULL},
        {"a write fails halfway (file size limit)", WRITE_FAILS},
        {"the temporary file's name taken by a directory", TEMPORARY_NAME_TAKEN},
        {"a directory named scores.dat", SCORE_FILE_IS_DIRECTORY},
    };
    const std::string old = "OLD 30\nOLD 20\nOLD 10\n";
    const Table table = {{"NEW", 40}, {"OLD", 30}, {"OLD", 20}};
    std::string notRun;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        InTempDir folder;
        bool mounted = false;
        if (test.failure == READ_ONLY_DIRECTORY || test.failure == DISK_FULL) {
            mounted = MountTinyFileSystem(folder.dir);
            // Without a mount, a user other than root still meets a read-only directory.
            bool chmodWillDo = test.failure == READ_ONLY_DIRECTORY && geteuid() != 0;
            if (!mounted && !chmodWillDo) {
                notRun += std::string(" ") + test.what + " (no tmpfs: " + strerror(errno) + ");";
                continue;
            }
            // Back into the folder: the mount now stands over it.
            ASSERT_EQ(0, chdir(folder.dir.c_str()));
        }
        if (test.failure != SCORE_FILE_IS_DIRECTORY) {
            ASSERT_TRUE(WriteWholeFile("scores.dat", old));
        }

        struct rlimit oldLimit;
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        switch (test.failure) {
        case READ_ONLY_DIRECTORY:
            if (mounted) {
                ASSERT_EQ(0, mount("tmpfs", folder.dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr));
            } else {
                ASSERT_EQ(0, chmod(folder.dir.c_str(), 0555));
            }
            break;
        case DISK_FULL:
            FillFileSystem();
            break;
        case WRITE_FAILS: {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {10, oldLimit.rlim_max};
            ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
            break;
        }
        case TEMPORARY_NAME_TAKEN:
            ASSERT_EQ(0, mkdir("scores.dat.tmp", 0755));
            ASSERT_EQ(0, mkdir("scores.dat.tmp/inside", 0755));
            break;
        case SCORE_FILE_IS_DIRECTORY:
            ASSERT_EQ(0, mkdir("scores.dat", 0755));
            break;
        }

        SetTable(table);
        Silently([] { SaveHighScores(); });
        setrlimit(RLIMIT_FSIZE, &oldLimit);

        if (test.failure == SCORE_FILE_IS_DIRECTORY) {
            struct stat status;
            ASSERT_EQ(0, stat("scores.dat", &status));
            EXPECT_TRUE(S_ISDIR(status.st_mode));
        } else {
            EXPECT_EQ(old, ReadWholeFile("scores.dat"));
        }
        if (test.failure == TEMPORARY_NAME_TAKEN) {
            EXPECT_EQ(0, access("scores.dat.tmp/inside", F_OK));
        } else {
            EXPECT_NE(0, access("scores.dat.tmp", F_OK)) << "the temporary file was left behind";
        }
        EXPECT_EQ(Describe(table), DescribeHeldTable());
        if (mounted) {
            ASSERT_EQ(0, chdir("/"));
            umount2(folder.dir.c_str(), MNT_DETACH);
        }
    }
    if (!notRun.empty()) GTEST_SKIP() << "not run here:" << notRun;
}
