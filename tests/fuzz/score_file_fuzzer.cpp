// libFuzzer target: the score-file reader on any bytes.
//
// The bytes become "scores.dat" in a folder of the fuzzer's own; LoadHighScores reads them
// into a fresh table. What the table may then hold:
// - filled slots come first; a slot left unfilled keeps the empty name and the score 0;
// - a filled slot's name is one to three printable ASCII characters, and name and score are
//   the file's words taken in pairs from the start (only the first 4096 bytes count);
// - a table of three filled slots, saved and read again, comes back the same.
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

static void Fail(const char* what) {
    fprintf(stderr, "score file fuzzer: %s\n", what);
    abort();
}

static bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The file's words as any reader of whitespace-separated words would see them.
static std::vector<std::string> Words(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < size) {
        while (at < size && IsBlank(data[at])) ++at;
        size_t start = at;
        while (at < size && !IsBlank(data[at])) ++at;
        if (at > start) words.emplace_back((const char*)data + start, at - start);
    }
    return words;
}

static void ResetTable() {
    HighScoreTableRecord fresh;
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) fresh.scores[slot] = 0;
    HighScoreTable = fresh;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (chdir(MakeTempDir("score-file-fuzz").c_str()) != 0) Fail("no working folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteWholeFile("scores.dat", std::string((const char*)data, size))) Fail("cannot write scores.dat");

    ResetTable();
    LoadHighScores();

    std::vector<std::string> words = Words(data, size < 4096 ? size : 4096);
    int filled = 0;
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        const std::string& name = HighScoreTable.names[slot];
        if (name.empty()) {
            if (HighScoreTable.scores[slot] != 0) Fail("an unfilled slot has a score");
            continue;
        }
        if (slot != filled) Fail("a filled slot after an unfilled one");
        ++filled;
        if (name.size() > HIGH_SCORE_NAME_LENGTH) Fail("a name longer than three characters");
        for (char c : name)
            if (c < 33 || c > 126) Fail("a name character outside printable ASCII");
        if ((int)words.size() < 2 * slot + 2) Fail("an entry from fewer words than the file holds");
        if (words[2 * slot] != name) Fail("a name that is not the file's word");
        char* end = nullptr;
        long long value = strtoll(words[2 * slot + 1].c_str(), &end, 10);
        if (*end != 0 || value != HighScoreTable.scores[slot]) Fail("a score that is not the file's word");
    }

    if (filled == HIGH_SCORE_SLOTS) {
        HighScoreTableRecord read = HighScoreTable;
        SaveHighScores();
        ResetTable();
        LoadHighScores();
        for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot)
            if (HighScoreTable.names[slot] != read.names[slot] || HighScoreTable.scores[slot] != read.scores[slot])
                Fail("a table read from a file does not survive a save");
    }
    return 0;
}
