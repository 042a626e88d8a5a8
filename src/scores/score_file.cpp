// "scores.dat": the high-score table between runs.
//
// The file holds three lines, slot 0 first, each the name, one space, the score in decimal
// and a line feed. A name may be empty (the line then starts with the space) or end in a
// space, which is why the reader goes by whitespace-separated words taken in pairs rather
// than by lines.
#include "scores/score_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "scores/high_score_table.h"

static const char ScoreFileName[] = "scores.dat";
// Beside the score file, so that the rename that replaces it stays on one file system.
static const char TemporaryFileName[] = "scores.dat.tmp";

enum {
    // Three entries as the game writes them take at most 48 bytes; a hand-edited file gets
    // generous room for blank lines. The reader looks no further, so no file can hold up
    // start-up however large it is.
    READ_LIMIT = 4096,
    // The longest score word read ("-2147483648" with room for a few leading zeros). Words
    // are never copied past it, so an enormous line costs nothing.
    WORD_LIMIT = 15
};

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next word of text from at on, at most WORD_LIMIT + 1 of its characters (enough to see
// that it is too long). False when no complete word is left: at the end of the text, or
// when the word runs into the end of a text that was cut off at READ_LIMIT.
static bool NextWord(const char* text, size_t size, bool cutOff, size_t& at, std::string& word) {
    while (at < size && IsBlank(text[at])) ++at;
    if (at == size) return false;
    size_t start = at;
    while (at < size && !IsBlank(text[at])) ++at;
    if (at == size && cutOff) return false;
    size_t length = at - start;
    if (length > WORD_LIMIT) length = WORD_LIMIT + 1;
    word.assign(text + start, length);
    return true;
}

// A name word is one to three characters that the font can draw: printable ASCII.
static bool IsNameWord(const std::string& word) {
    if (word.empty() || word.size() > HIGH_SCORE_NAME_LENGTH) return false;
    for (char c : word) {
        if (c < 33 || c > 126) return false;
    }
    return true;
}

// A score word is an optional sign and one or more decimal digits, nothing else, within the
// signed 32-bit range.
static bool ReadScoreWord(const std::string& word, Sint32& score) {
    if (word.size() > WORD_LIMIT) return false;
    size_t at = 0;
    bool negative = false;
    if (at < word.size() && (word[at] == '+' || word[at] == '-')) negative = word[at++] == '-';
    if (at == word.size()) return false;
    long long value = 0;
    for (; at < word.size(); ++at) {
        if (word[at] < '0' || word[at] > '9') return false;
        value = value * 10 + (word[at] - '0');  // at most 15 digits: no overflow
    }
    if (negative) value = -value;
    if (value < -2147483648LL || value > 2147483647LL) return false;
    score = (Sint32)value;
    return true;
}

// The words of text, taken in pairs, into slot 0, 1 and 2 in turn. Each entry is stored as
// soon as both its words are read, so entries before a bad one stay. The reader's choices
// where a file is not one the game wrote:
// - a score word that is not a decimal in the signed 32-bit range, and a name word longer
//   than three characters or with a character outside printable ASCII, make a malformed
//   entry: reading stops there and the entry and everything after it are left unread;
// - after the third entry the rest of the file is not looked at;
// - an entry cut short by the end of the file (or by READ_LIMIT) is not stored.
// Slots that no entry fills keep what they held: the empty name and the score 0.
static void ReadEntries(const char* text, size_t size, bool cutOff) {
    size_t at = 0;
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        std::string name, scoreWord;
        if (!NextWord(text, size, cutOff, at, name)) return;
        if (!NextWord(text, size, cutOff, at, scoreWord)) return;
        Sint32 score = 0;
        if (!IsNameWord(name) || !ReadScoreWord(scoreWord, score)) return;
        HighScoreTable.names[slot] = name;
        HighScoreTable.scores[slot] = score;
    }
}

// Called once by start-up, before SDL is brought up. A missing or unreadable file, or
// anything in place of it that is not a plain file (a directory, a pipe), leaves the table
// as it is; nothing is reported.
void LoadHighScores() {
    int fd = open(ScoreFileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return;
    }
    char text[READ_LIMIT];
    size_t size = 0;
    bool cutOff = false;
    while (size < sizeof text) {
        ssize_t got = read(fd, text + size, sizeof text - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) cutOff = true;  // what came before the failure may end mid-word
        if (got <= 0) break;
        size += (size_t)got;
    }
    if (size == sizeof text) cutOff = true;
    close(fd);
    ReadEntries(text, size, cutOff);
}

static bool WriteAll(int fd, const std::string& bytes) {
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
static void SyncDirectory() {
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Called by AddLetterOrConfirm right after AddHighScore, before the high-score screen.
// Opening "scores.dat" for writing would empty it first, and a handheld switched off or
// out of batteries in that moment, or a full card, would lose the whole table. So the new
// table goes to a file beside it, reaches the card, and only then takes the old one's name:
// at every instant "scores.dat" holds the old table or the new one. When a step fails the
// new file is removed and the old one stays as it was; nothing is reported, and the table
// in memory keeps the new entry.
void SaveHighScores() {
    std::string bytes;
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        char number[16];
        snprintf(number, sizeof number, "%ld", (long)HighScoreTable.scores[slot]);
        bytes += HighScoreTable.names[slot];
        bytes += ' ';
        bytes += number;
        bytes += '\n';
    }

    // A save cut short by a power loss can leave the temporary file behind.
    unlink(TemporaryFileName);
    int fd = open(TemporaryFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return;
    bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (!written || rename(TemporaryFileName, ScoreFileName) != 0) {
        unlink(TemporaryFileName);
        return;
    }
    SyncDirectory();
}
