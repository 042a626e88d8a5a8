// "scores.dat": the high-score table between runs.
//
// The file holds three lines, slot 0 first, each the name, one space, the score in decimal
// and a line feed. A name may be empty (the line then starts with the space), end in a space
// or hold one inside ("A B"), so the reader goes by lines: the score is a line's last word
// and the name is everything before the space that precedes it.
#include "scores/score_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "media/media_file.h"
#include "scores/high_score_table.h"
#include "system/score_storage.h"

static const char ScoreFileName[] = "scores.dat";

int ScoreFileStanding = SCORE_FILE_KEPT;

enum {
    // Three entries as the game writes them take at most 48 bytes; a hand-edited file gets
    // generous room for blank lines. The reader looks no further, so no file can hold up
    // start-up however large it is.
    READ_LIMIT = 4096,
    // The longest score word read ("-2147483648" with room for a few leading zeros).
    WORD_LIMIT = 15
};

// Whitespace within a line: what may stand between a name and its score (a hand-edited
// file may use a tab) and after the score (a carriage return from another system).
static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A name is at most three characters that the font can draw: printable ASCII, the blank
// included.
static bool IsName(const char* text, size_t length)
{
    if (length > HIGH_SCORE_NAME_LENGTH) return false;
    for (size_t at = 0; at < length; ++at) {
        if (text[at] < 32 || text[at] > 126) return false;
    }
    return true;
}

// A score word is an optional sign and one or more decimal digits, nothing else, within the
// signed 32-bit range.
static bool ReadScoreWord(const char* word, size_t length, Sint32& score)
{
    if (length > WORD_LIMIT) return false;
    size_t at = 0;
    bool negative = false;
    if (at < length && (word[at] == '+' || word[at] == '-')) negative = word[at++] == '-';
    if (at == length) return false;
    long long value = 0;
    for (; at < length; ++at) {
        if (word[at] < '0' || word[at] > '9') return false;
        value = value * 10 + (word[at] - '0');  // at most 15 digits: no overflow
    }
    if (negative) value = -value;
    if (value < -2147483648LL || value > 2147483647LL) return false;
    score = (Sint32)value;
    return true;
}

enum LineKind { BLANK_LINE, ENTRY_LINE, MALFORMED_LINE };

// One line, without its line feed: the score is its last word, the name everything before
// the blank that precedes that word.
static LineKind ReadLine(const char* line, size_t length, std::string& name, Sint32& score)
{
    size_t end = length;
    while (end > 0 && IsBlank(line[end - 1])) --end;
    if (end == 0) return BLANK_LINE;
    size_t start = end;
    while (start > 0 && !IsBlank(line[start - 1])) --start;
    if (start == 0) return MALFORMED_LINE;  // a score with no name before it
    if (!ReadScoreWord(line + start, end - start, score)) return MALFORMED_LINE;
    if (!IsName(line, start - 1)) return MALFORMED_LINE;
    name.assign(line, start - 1);
    return ENTRY_LINE;
}

// The lines of text into slot 0, 1 and 2 in turn, each entry stored as soon as its line is
// read, so entries before a bad one stay. The reader's choices where a file is not one the
// game wrote:
// - a line whose last word is not a decimal in the signed 32-bit range, with no blank before
//   that word, or whose name is longer than three characters or holds a character outside
//   printable ASCII, is malformed: reading stops there and the rest is left unread;
// - lines of whitespace only are passed over;
// - after the third entry the rest of the file is not looked at;
// - a last line cut short by READ_LIMIT is not stored; a last line with
//   no line feed at the true end of the file is.
// Slots that no entry fills keep what they held: the empty name and the score 0.
static void ReadEntries(const char* text, size_t size, bool cutOff)
{
    size_t at = 0;
    int slot = 0;
    while (slot < HIGH_SCORE_SLOTS && at < size) {
        const char* feed = (const char*)memchr(text + at, '\n', size - at);
        if (!feed && cutOff) return;
        size_t length = feed ? (size_t)(feed - (text + at)) : size - at;
        std::string name;
        Sint32 score = 0;
        LineKind kind = ReadLine(text + at, length, name, score);
        if (kind == MALFORMED_LINE) return;
        if (kind == ENTRY_LINE) {
            HighScoreTable.names[slot] = name;
            HighScoreTable.scores[slot] = score;
            ++slot;
        }
        at += length + 1;
    }
}

// Where the score file lies, for the player: the folder the game stands in.
static std::string ScoreFilePath()
{
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return ScoreFileName;
    return std::string(folder) + (folder[1] ? "/" : "") + ScoreFileName;
}

// The one line of the run about the score file: what failed, the file, why, and what that
// means for the table. Later troubles are not repeated.
static void SayOnce(int standing, const char* what, int failure, const char* meaning)
{
    if (ScoreFileStanding != SCORE_FILE_KEPT) return;
    ScoreFileStanding = standing;
    fprintf(stderr, "%s %s (%s)%s\n", what, PrintableText(ScoreFilePath().c_str()).c_str(), strerror(failure), meaning);
    fflush(stderr);
}

enum ReadOutcome { READ_NOTHING, READ_TABLE, READ_FAILED };

// Reads the score file into the table: READ_TABLE when it was read (the table then holds
// what the file holds, over empty slots), READ_NOTHING when there is none or something in
// its place that is not a plain file (the table is left as it is), READ_FAILED with errno
// when it is there but cannot be read.
static ReadOutcome ReadScoreFile()
{
    int fd = open(ScoreFileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? READ_NOTHING : READ_FAILED;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return READ_NOTHING;
    }
    char text[READ_LIMIT];
    size_t size = 0;
    bool cutOff = false;
    int failure = 0;
    while (size < sizeof text) {
        ssize_t got = read(fd, text + size, sizeof text - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure = errno;
        if (got <= 0) break;
        size += (size_t)got;
    }
    if (size == sizeof text) cutOff = true;
    close(fd);
    if (failure) {
        errno = failure;
        return READ_FAILED;
    }
    HighScoreTable = HighScoreTableRecord();
    ReadEntries(text, size, cutOff);
    return READ_TABLE;
}

static void NoteUnreadable()
{
    SayOnce(SCORE_FILE_UNREADABLE, "Cannot read the high scores in", errno,
            ": the file is left as it is, and this run's scores are not kept.");
}

void LoadHighScores()
{
    if (ReadScoreFile() == READ_FAILED) NoteUnreadable();
}

static bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += (size_t)wrote;
    }
    return true;
}

// Makes the rename itself durable. Not every file system lets a directory be synced; the
// new table is in place either way.
static void SyncDirectory()
{
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A name of our own making beside the score file, so that the rename that replaces it stays
// on one file system and nothing left in the folder (a file, a directory, a link) can
// block the save: a name that is taken is passed over for another. Created afresh, never
// through a link. Returns the open file, or -1 when no name could be had.
static int CreateTemporaryFile(char (&path)[32])
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The game's own random numbers are left alone: the targets' draws depend on them.
    unsigned long long seed = (unsigned long long)now.tv_nsec * 2654435761ULL ^ (unsigned long long)now.tv_sec ^
                              ((unsigned long long)getpid() << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[7];
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            suffix[i] = letters[(seed >> 33) % (sizeof letters - 1)];
        }
        suffix[6] = '\0';
        snprintf(path, sizeof path, "%s.%s", ScoreFileName, suffix);
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Opening "scores.dat" for writing would empty it first, and a handheld switched off or
// out of batteries in that moment, or a full card, would lose the whole table. So the new
// table goes to a file beside it, reaches the card, and only then takes the old one's name.
// When a step fails the new file is removed. Returns whether the table was written, with
// errno saying why not.
static bool WriteScoreFile()
{
    std::string bytes;
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        char number[16];
        snprintf(number, sizeof number, "%ld", (long)HighScoreTable.scores[slot]);
        bytes += HighScoreTable.names[slot];
        bytes += ' ';
        bytes += number;
        bytes += '\n';
    }

    // Earlier versions of the game saved through this one name; a save of theirs cut short
    // by a power loss left it behind.
    unlink("scores.dat.tmp");
    char temporary[32];
    int fd = CreateTemporaryFile(temporary);
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    int failure = errno;
    if (close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && rename(temporary, ScoreFileName) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        unlink(temporary);
        errno = failure;
        return false;
    }
    SyncDirectory();
    return true;
}

void SaveHighScores()
{
    if (ScoreFileStanding == SCORE_FILE_UNREADABLE) return;
    if (!WriteScoreFile()) {
        SayOnce(SCORE_FILE_NOT_WRITTEN, "Cannot keep the high scores in", errno, "; they last for this run only.");
        return;
    }
    NoteScoreFileSaved();
}

// Another copy of the game playing in the same folder saves under the same lock: the folder
// itself, so that no file of its own is left beside the table (a lock on the score file
// would go with it at the rename).
void SaveNewHighScore()
{
    int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        while (flock(folder, LOCK_EX) != 0 && errno == EINTR) {}
    }
    // The table as the file holds it now, with what other copies saved since it was read;
    // once the file has failed this run, the run's own table stands.
    if (ScoreFileStanding == SCORE_FILE_KEPT) {
        RefreshScoreFile();
        if (ReadScoreFile() == READ_FAILED) NoteUnreadable();
    }
    AddHighScore();
    SaveHighScores();
    if (folder >= 0) close(folder);
}
