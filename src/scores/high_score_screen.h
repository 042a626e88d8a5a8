// The high-score screen.
#ifndef GALLERY_SCORES_HIGH_SCORE_SCREEN_H
#define GALLERY_SCORES_HIGH_SCORE_SCREEN_H

// Called by DrawScreen every pass in STATE_HIGH_SCORES, and at once when B on the title
// opens the screen: drawn afresh from the table each time, over the instructions backdrop,
// then the flip. Leaves GameState as it is.
void DrawHighScoreScreen();
// Called by DrawHighScoreScreen: the heading, the three entries and the hint. The scores
// stand in a column at x 155 whatever the width of the names; a slot without a name shows
// only its score.
void DrawHighScoreTable();

#endif
