// Tables of high scores as test data: set the game's table from one, and describe tables
// in one line so a failure shows both side by side.
#ifndef GALLERY_TESTS_HIGH_SCORE_SUPPORT_H
#define GALLERY_TESTS_HIGH_SCORE_SUPPORT_H

#include <SDL.h>

#include <string>
#include <vector>

struct Entry {
    std::string name;
    Sint32 score;
};
typedef std::vector<Entry> Table;

// Puts the three entries of table into the game's HighScoreTable.
void SetTable(const Table& table);
// "[name|score][name|score]..."
std::string Describe(const Table& table);
// The game's HighScoreTable, described the same way.
std::string DescribeHeldTable();

#endif
