// "scores.dat": the high-score table between runs.
#ifndef GALLERY_SCORES_SCORE_FILE_H
#define GALLERY_SCORES_SCORE_FILE_H

// Called once by start-up before SDL is brought up. A missing or unreadable file, or anything
// in place of it that is not a plain file (a directory, a pipe), leaves the table as it is;
// nothing is reported.
void LoadHighScores();
// Called by name entry right after AddHighScore: on the third X, before the high-score
// screen, and when the game is closed during name entry. At every instant "scores.dat" holds
// the old table or the new one; when a step fails the old file stays as it was, nothing is
// reported, and the table in memory keeps the new entry.
void SaveHighScores();

#endif
