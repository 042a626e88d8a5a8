// The screen state and the game in progress.
#include "session/game_session.h"

#include "system/platform.h"

int GameState = 0;
int AimSlot = 0;
int ShotsLeft = 0;
int Score = 0;

// Called by the button handlers, the one-pass screens and name entry.
// The platform hears of every change, so that the mouse aims only while a game is played
// and keys type only on name entry.
void SetGameState(int state)
{
    GameState = state;
    AimWithPointer(state == STATE_PLAYING);
    TypeWithKeys(state == STATE_NAME_ENTRY);
}
