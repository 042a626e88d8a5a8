// "scores.dat": the high-score table between runs.
#ifndef GALLERY_SCORES_SCORE_FILE_H
#define GALLERY_SCORES_SCORE_FILE_H

// Called once by start-up before SDL is brought up. Reports nothing.
void LoadHighScores();
// Called by name entry right after AddHighScore. Reports nothing.
void SaveHighScores();

#endif
