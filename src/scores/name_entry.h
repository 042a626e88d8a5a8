// The entry of a three-character name for a new high score.
#ifndef GALLERY_SCORES_NAME_ENTRY_H
#define GALLERY_SCORES_NAME_ENTRY_H

#include <string>

extern const std::string NameAlphabet;  // "ABCDEFGHIJKLMNOPQRSTUVWXYZ .!"
extern int LetterIndex;                 // current character's index in NameAlphabet
extern int NameLength;                  // characters confirmed, 0 to 2
extern std::string LetterText;          // the current character

// Called by DrawScreen every pass in STATE_NAME_ENTRY: the confirmed characters followed by
// the current one (put into LetterText and NameText first), over the instructions backdrop,
// then the flip. Leaves GameState as it is.
void DrawNameEntry();
// Called by HandleEvents in STATE_NAME_ENTRY for LEFT and RIGHT: the current character one
// back or on in NameAlphabet, A wrapping round to the exclamation mark and back.
void PreviousLetter();
void NextLetter();
// Called by HandleEvents in STATE_NAME_ENTRY for B: the current character's place becomes a
// blank and the position steps back, so the next frame draws the current character over the
// last confirmed one. The current character stays what it was.
void DeleteLetter();
// Called by HandleEvents in STATE_NAME_ENTRY for X: the first two presses confirm a
// character each; the third enters the name and saves the table (SaveNewHighScore) and opens the
// high scores.
void AddLetterOrConfirm();
// Called by HandleEvents for a character typed in STATE_NAME_ENTRY: it becomes the current
// character and is confirmed, as choosing it with LEFT and RIGHT and pressing X would (the
// third enters the name). A character outside NameAlphabet does nothing.
void TypeLetter(char character);
// Called when the game is ended from outside in STATE_NAME_ENTRY, or in STATE_GAME_OVER with a
// score that enters the table (ended in the pass of the last shot), before it ends: by the
// main loop for a close request (the window closed, SIGTERM, SIGINT or SIGHUP), on a desktop
// also as its display goes away. The score goes into the table under the characters confirmed
// so far (the one being chosen is not yet spelled), and the table is saved (SaveNewHighScore).
void SaveNameSoFar();

#endif
