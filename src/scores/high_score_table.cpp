// The three best scores with their names.
#include "scores/high_score_table.h"

#include "session/game_session.h"

// Three empty names and three zero scores until the score file is read.
HighScoreTableRecord HighScoreTable;
std::string NameText;

// The first slot whose score Score reaches, or -1. An equal score counts, so a new entry
// goes above the entries it ties with.
static int InsertionSlot()
{
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        if (HighScoreTable.scores[slot] <= Score) return slot;
    }
    return -1;
}

bool IsHighScore()
{
    return InsertionSlot() >= 0;
}

void AddHighScore()
{
    int slot = InsertionSlot();
    if (slot < 0) return;
    for (int below = HIGH_SCORE_SLOTS - 1; below > slot; --below) {
        HighScoreTable.names[below] = HighScoreTable.names[below - 1];
        HighScoreTable.scores[below] = HighScoreTable.scores[below - 1];
    }
    HighScoreTable.names[slot] = NameText;
    HighScoreTable.scores[slot] = Score;
}
