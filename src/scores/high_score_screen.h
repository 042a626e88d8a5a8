// The high-score screen.
#ifndef GALLERY_SCORES_HIGH_SCORE_SCREEN_H
#define GALLERY_SCORES_HIGH_SCORE_SCREEN_H

// Called by DrawScreen every pass in STATE_HIGH_SCORES, and once by B on the title.
void DrawHighScoreScreen();
// The heading, the three entries and the hint; used by DrawHighScoreScreen.
void DrawHighScoreTable();

#endif
