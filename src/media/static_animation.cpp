// The interference patch: 80 steps flickering between frames 0 and 1, 60 among 1 to 3,
// 59 holding frame 2 and one of frame 0, shared by every menu screen.
#include "media/static_animation.h"

#include <stdlib.h>

#include "media/images.h"
#include "system/screen.h"

SDL_Surface* StaticStrip = NULL;
int StaticTick = 0;
int StaticFrame = 0;

void LoadStaticAnimation()
{
    StaticStrip = LoadImage("media/statict_94_59.png", true, true);
}

void DrawStaticAnimation()
{
    StaticTick += 1;
    if (StaticTick <= 80) StaticFrame = (rand() % 2 == 0) ? 1 : 0;
    if (StaticTick >= 81 && StaticTick <= 140) StaticFrame = rand() % 3 + 1;
    if (StaticTick == 141) {
        StaticFrame = 2;
    } else if (StaticTick == 200) {
        StaticTick = 0;
        StaticFrame = 0;
    }
    SDL_Rect source = {(Sint16)(94 * StaticFrame), 0, 94, 59};
    SDL_Rect destination = {115, 196, 0, 0};
    SDL_BlitSurface(StaticStrip, &source, Screen, &destination);
}
