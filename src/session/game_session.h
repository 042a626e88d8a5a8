// What the run is doing now: the screen showing, and the game being played. Sits below the
// gallery, the scores and the shell, so that each of them can read and set it.
#ifndef GALLERY_SESSION_GAME_SESSION_H
#define GALLERY_SESSION_GAME_SESSION_H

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

// Called by the button handlers, the one-pass screens, name entry and start-up: stores the
// new state, and tells the platform whether a game is being played (AimWithPointer, on only
// in STATE_PLAYING), so that the mouse aims only then, and whether keys type characters
// (TypeWithKeys, on only in STATE_NAME_ENTRY). Draws nothing and loads nothing.
void SetGameState(int state);

enum { AIM_CENTRE = 5, SHOTS_PER_GAME = 60 };

// The game in progress. Set at every game start; AimSlot is 0 until the first one.
extern int AimSlot;    // the slot the next shot goes at, 1 to 9
extern int ShotsLeft;  // 60 at a game start, one less after every shot
extern int Score;      // 0 at a game start; +1 a hit, -1 a miss

#endif
