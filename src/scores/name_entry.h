// The entry of a three-character name for a new high score.
#ifndef GALLERY_SCORES_NAME_ENTRY_H
#define GALLERY_SCORES_NAME_ENTRY_H

#include <string>

extern const std::string NameAlphabet;  // "ABCDEFGHIJKLMNOPQRSTUVWXYZ .!"
extern int LetterIndex;                 // current character's index in NameAlphabet
extern int NameLength;                  // characters confirmed, 0 to 2
extern std::string LetterText;          // the current character

// Called by DrawScreen every pass in STATE_NAME_ENTRY.
void DrawNameEntry();
// Called by HandleEvents in STATE_NAME_ENTRY for LEFT, RIGHT, B and X.
void PreviousLetter();
void NextLetter();
void DeleteLetter();
void AddLetterOrConfirm();
// Called by HandleEvents for a character typed in STATE_NAME_ENTRY: it becomes the current
// character and is confirmed, as choosing it with LEFT and RIGHT and pressing X would (the
// third enters the name). A character outside NameAlphabet does nothing.
void TypeLetter(char character);
// Called when the game is ended from outside during name entry, before it ends: by the main
// loop for a close request, on a desktop as its display goes away.
void SaveNameSoFar();

#endif
