/*
 * Copies score tables between test data and the game's global HighScoreTable, and renders both
 * through one formatter so that equal tables give equal strings.
 */
#include "support/high_score_support.h"

#include <sstream>

#include "scores/high_score_table.h"

// The table needs at least HIGH_SCORE_SLOTS entries, because the index is not checked.
void SetTable(const Table& table)
{
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        HighScoreTable.names[slot] = table[slot].name;
        HighScoreTable.scores[slot] = table[slot].score;
    }
}

std::string Describe(const Table& table)
{
    std::ostringstream text;
    for (const Entry& entry : table) text << "[" << entry.name << "|" << entry.score << "]";
    return text.str();
}

std::string DescribeHeldTable()
{
    Table held;
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        held.push_back({HighScoreTable.names[slot], HighScoreTable.scores[slot]});
    }
    return Describe(held);
}
