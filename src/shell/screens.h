// The screen states, the dispatch of each pass's frame, and the menu-type screens.
#ifndef GALLERY_SHELL_SCREENS_H
#define GALLERY_SHELL_SCREENS_H

enum {
    STATE_TITLE = 1,
    STATE_PLAYING = 2,
    STATE_INSTRUCTIONS = 3,
    STATE_GAME_START = 4,
    STATE_GAME_OVER = 5,
    STATE_CREDITS = 6,
    STATE_HIGH_SCORES = 7,
    STATE_SCORE_RESULT = 8,
    STATE_NAME_ENTRY = 9
};

// Which screen is showing; 0 until start-up reaches the title.
extern int GameState;

// Stores the new state; draws nothing and loads nothing.
void SetGameState(int state);

// Called once per pass by the main loop: draws the current state's screen and flips.
// Any state outside 1 to 9 draws nothing and does not flip.
void DrawScreen();

void DrawTitle();
void DrawInstructions();
void DrawGameStart();
void DrawGameOver();
void DrawScoreResult();
void DrawCredits();

#endif
