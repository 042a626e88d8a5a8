// A shot: a hit when the aimed slot is the slot raised last, whatever the target's height.
#include "gallery/firing.h"

#include <SDL.h>

#include "gallery/particles.h"
#include "gallery/targets.h"
#include "media/sound.h"
#include "session/game_session.h"

void Fire()
{
    if (AimSlot != RaisedSlot) {
        Score -= 1;
        PlaySound(MissSound);
        return;
    }
    Score += 1;
    SpawnBurst(BurstX, BurstY, 255, 0, 0, 2, 60);
    Targets[AimSlot]->SetActive(0);
    RaisedSlot = 0;
    PlaySound(PopSound);
    // The pop is heard over a frozen gallery before the next target comes up.
    SDL_Delay(100);
    RaiseRandomTarget();
}
