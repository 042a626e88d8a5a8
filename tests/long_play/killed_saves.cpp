// Saves killed at random moments: a child process saves two tables in turn as fast as it
// can, and is killed with SIGKILL after a random delay, mostly a few hundred microseconds. Whatever moment
// the kill lands on, "scores.dat" must read back as exactly one of the two tables, byte for
// byte as the game writes them.
//
// Usage: killed_saves [kills] [seed]
#include <signal.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "scores/high_score_table.h"
#include "scores/score_file.h"
#include "support/files.h"
#include "support/high_score_support.h"

namespace {

// The two tables differ in every slot and in the length of every line, so a file holding
// any mixture of them, or a cut-off one, reads back as neither.
const Table OldTable = {{"ABC", 123456}, {"DE", -5}, {"F", 0}};
const Table NewTable = {{"XYZ", 7}, {"!!!", 2147483647}, {"Q.R", -2147483647 - 1}};

// The bytes the game writes for a table.
std::string FileBytes(const Table& table)
{
    std::string bytes;
    for (const Entry& entry : table) bytes += entry.name + " " + std::to_string(entry.score) + "\n";
    return bytes;
}

// The child: new table, save, old table, save, ... until it is killed.
[[noreturn]] void SaveForever(volatile long* saves)
{
    for (long n = 0;; ++n) {
        SetTable(n % 2 == 0 ? NewTable : OldTable);
        SaveHighScores();
        *saves = n + 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int kills = argc > 1 ? atoi(argv[1]) : 1000;
    unsigned seed = argc > 2 ? (unsigned)strtoul(argv[2], nullptr, 10) : 7919;
    std::mt19937 random(seed);

    std::string folder = MakePlayFolder();
    if (chdir(folder.c_str()) != 0) return 1;
    SetTable(OldTable);
    SaveHighScores();

    volatile long* saves =
        (volatile long*)mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (saves == MAP_FAILED) return 1;

    int failures = 0, readOld = 0, readNew = 0, beforeFirstSave = 0;
    long totalSaves = 0;
    for (int kill = 0; kill < kills && failures < 5; ++kill) {
        *saves = 0;
        pid_t child = fork();
        if (child < 0) {
            perror("fork");
            return 1;
        }
        if (child == 0) SaveForever(saves);
        // Mostly a few hundred microseconds, into the first save; now and then up to 20 ms,
        // into later ones (a save with its two syncs takes milliseconds on a disk).
        double exponent = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        usleep((useconds_t)(100.0 * pow(200.0, exponent * exponent)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            fprintf(stderr, "kill %d: the saving child ended on its own (status %d)\n", kill, status);
            ++failures;
            continue;
        }
        long done = *saves;
        totalSaves += done;
        if (done == 0) ++beforeFirstSave;

        std::string bytes = ReadWholeFile("scores.dat");
        HighScoreTableRecord fresh;
        HighScoreTable = fresh;
        LoadHighScores();
        bool isOld = bytes == FileBytes(OldTable) && DescribeHeldTable() == Describe(OldTable);
        bool isNew = bytes == FileBytes(NewTable) && DescribeHeldTable() == Describe(NewTable);
        if (isOld) ++readOld;
        if (isNew) ++readNew;
        if (!isOld && !isNew) {
            fprintf(stderr, "kill %d after %ld saves: scores.dat holds neither table:\n%s\n", kill, done,
                    bytes.c_str());
            ++failures;
        }
    }

    if (chdir("/") != 0) perror("chdir /");
    RemoveFolder(folder);
    printf("killed saves: %d kills, %ld saves finished in all, %d kills before the first save finished; "
           "read back %d times the old table, %d times the new one; %d failures\n",
           kills, totalSaves, beforeFirstSave, readOld, readNew, failures);
    return failures == 0 ? 0 : 1;
}
