// The dispatch of each pass's frame, and the menu-type screens.
#ifndef GALLERY_SHELL_SCREENS_H
#define GALLERY_SHELL_SCREENS_H

#include "session/game_session.h"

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
