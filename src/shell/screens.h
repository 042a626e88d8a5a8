// The dispatch of each pass's frame, and the menu-type screens.
#ifndef GALLERY_SHELL_SCREENS_H
#define GALLERY_SHELL_SCREENS_H

#include "session/game_session.h"

// Called once per pass by the main loop: draws the current state's screen and flips.
// Any state outside 1 to 9 draws nothing and does not flip. Of the screens it draws, only
// DrawGameStart and DrawGameOver change the state, and DrawCredits ends the game; the others
// (DrawPlayfield, DrawNameEntry and DrawHighScoreScreen among them) only draw.
void DrawScreen();

// Called by DrawScreen every pass in their state: the screen over the Backdrop, then the
// flip. They leave GameState as it is.
void DrawTitle();
void DrawInstructions();
// Called by DrawScreen in STATE_GAME_START, and lasts one pass: the get-ready picture for
// 500 ms, then the Backdrop released, the state set to STATE_PLAYING and a first target
// raised.
void DrawGameStart();
// Called by DrawScreen in STATE_GAME_OVER, and lasts one pass: the one question to the table
// (IsHighScore) sets the state to STATE_NAME_ENTRY or STATE_SCORE_RESULT, then a flip with
// nothing new drawn.
void DrawGameOver();
// Called by DrawScreen every pass in STATE_SCORE_RESULT, as DrawTitle.
void DrawScoreResult();
// Called by DrawScreen each pass in STATE_CREDITS, and by SELECT during a game or on the
// instructions, where the state stays as it is: the credits, the pointer off (AimWithPointer),
// five seconds, then the hand-off to the menu program (ExitToMenu), which ends the game.
void DrawCredits();

#endif
