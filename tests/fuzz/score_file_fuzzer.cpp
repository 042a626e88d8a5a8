// libFuzzer target: the score-file reader on any bytes.
//
// The bytes become "scores.dat" in a folder of the fuzzer's own; LoadHighScores reads them
// into a fresh table. What the table must then hold, as a plain reader of lines sees the file
// (only the first 4096 bytes count, and a last line they cut off does not):
// - the lines of whitespace only are passed over; each other line in turn, while it is well
//   formed, fills the next slot: the score is its last word (a decimal in the signed 32-bit
//   range), the name everything before the blank that precedes it (at most three printable
//   ASCII characters, blanks included); the first line that is not well formed ends it;
// - slots left unfilled keep the empty name and the score 0;
// - the table read, saved and read again, comes back the same.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scores/high_score_table.h"
#include "scores/score_file.h"
#include "support/files.h"

static void Fail(const char* what)
{
    fprintf(stderr, "score file fuzzer: %s\n", what);
    abort();
}

// Blanks within a line.
static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The lines the reader gets to see, without their line feeds.
static std::vector<std::string> Lines(const uint8_t* data, size_t size)
{
    bool cut = size >= 4096;
    std::string text((const char*)data, cut ? 4096 : size);
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t feed; (feed = text.find('\n', at)) != std::string::npos; at = feed + 1)
        lines.push_back(text.substr(at, feed - at));
    if (!cut && at < text.size()) lines.push_back(text.substr(at));
    return lines;
}

static bool IsScoreWord(const std::string& word, long long& value)
{
    if (word.empty() || word.size() > 15) return false;
    size_t digits = word.find_first_not_of("+-") == 1 ? 1 : 0;
    if (word.size() == digits || word.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    value = strtoll(word.c_str(), nullptr, 10);
    return value >= -2147483648LL && value <= 2147483647LL;
}

static bool IsName(const std::string& name)
{
    if (name.size() > HIGH_SCORE_NAME_LENGTH) return false;
    for (char c : name)
        if (c < 32 || c > 126) return false;
    return true;
}

static void ResetTable(HighScoreTableRecord& table)
{
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        table.names[slot].clear();
        table.scores[slot] = 0;
    }
}

static void Compare(const HighScoreTableRecord& expected, const char* what)
{
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot)
        if (HighScoreTable.names[slot] != expected.names[slot] || HighScoreTable.scores[slot] != expected.scores[slot])
            Fail(what);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (chdir(MakeTempDir("score-file-fuzz").c_str()) != 0) Fail("no working folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteWholeFile("scores.dat", std::string((const char*)data, size))) Fail("cannot write scores.dat");

    ResetTable(HighScoreTable);
    LoadHighScores();

    HighScoreTableRecord expected;
    ResetTable(expected);
    int slot = 0;
    for (std::string line : Lines(data, size)) {
        if (slot == HIGH_SCORE_SLOTS) break;
        while (!line.empty() && IsBlank(line.back())) line.pop_back();
        if (line.empty()) continue;
        size_t blank = line.find_last_of(" \t\r\v\f");
        if (blank == std::string::npos) break;
        long long value = 0;
        if (!IsScoreWord(line.substr(blank + 1), value) || !IsName(line.substr(0, blank))) break;
        expected.names[slot] = line.substr(0, blank);
        expected.scores[slot] = (Sint32)value;
        ++slot;
    }
    Compare(expected, "the table is not what the file's lines hold");

    SaveHighScores();
    ResetTable(HighScoreTable);
    LoadHighScores();
    Compare(expected, "a table read from a file does not survive a save");
    return 0;
}
