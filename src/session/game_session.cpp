// The screen state and the game in progress.
#include "session/game_session.h"

#include "system/player_input.h"

int GameState = 0;
int AimSlot = 0;
int ShotsLeft = 0;
int Score = 0;

void SetGameState(int state)
{
    GameState = state;
    AimWithPointer(state == STATE_PLAYING);
    TypeWithKeys(state == STATE_NAME_ENTRY);
}
