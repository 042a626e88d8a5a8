// The scores layer, beside the gallery over the session and media: the table, its file,
// its screen and the name entry. This file: the three best scores with their names.
#ifndef GALLERY_SCORES_HIGH_SCORE_TABLE_H
#define GALLERY_SCORES_HIGH_SCORE_TABLE_H

#include <SDL.h>
#include <string>

enum { HIGH_SCORE_SLOTS = 3 };
// The longest name the table holds: what name entry spells, and what the score file's reader
// accepts as a name word.
enum { HIGH_SCORE_NAME_LENGTH = 3 };

// Slot 0 is the best. A name and its score always move together.
struct HighScoreTableRecord {
    std::string names[HIGH_SCORE_SLOTS];
    Sint32 scores[HIGH_SCORE_SLOTS];
};

extern HighScoreTableRecord HighScoreTable;

// The name as name entry spells and shows it, at most three characters: what AddHighScore
// puts in the table. Emptied at every game start.
extern std::string NameText;

// Called once per game by DrawGameOver, to choose between name entry and the result screen:
// does Score enter the table? A score equal to one there does, above it.
bool IsHighScore();
// Called by SaveNewHighScore with the table as the score file holds it: on the third X of
// name entry, and when the game is closed during it (SaveNameSoFar). Inserts Score under NameText; the entries below
// its slot move down with their names, and the last one leaves the table. A score that does
// not enter changes nothing.
void AddHighScore();

#endif
