// The playfield: the room in four layers, each row of targets drawn before the layer that
// hides its rest row, the sparks over all of it and the score line on top.
#include "gallery/playfield.h"

#include <stdio.h>

#include "gallery/particles.h"
#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "session/game_session.h"
#include "system/player_input.h"
#include "system/screen.h"

SDL_Surface* RoomLayer0 = NULL;
SDL_Surface* RoomLayer1 = NULL;
SDL_Surface* RoomLayer2 = NULL;
SDL_Surface* RoomLayer3 = NULL;

// Where the scenery layers start: the room, then the layers in front of the top, middle and
// bottom rows of targets.
static const int LayerTop[4] = {0, 120, 160, 206};

// A click aims at a slot in its target's column, from the top of its rise down to the
// scenery in front of its rest row: where the player sees the target.
static void SetTargetClickAreas()
{
    SDL_Rect areas[9];
    for (int slot = 1; slot <= 9; ++slot) {
        const Target& target = *Targets[slot];
        int sceneryTop = LayerTop[(slot + 2) / 3];
        areas[slot - 1] = {(Sint16)target.homeX, (Sint16)target.topY, 50, (Uint16)(sceneryTop - target.topY)};
    }
    SetClickAreas(areas);
}

// Called by a game start. A set left over from an earlier game is released first, so that
// exactly one set is ever held.
void LoadPlayfield()
{
    ReleasePlayfield();
    RoomLayer0 = LoadImage("media/room.png", false, true);
    RoomLayer1 = LoadImage("media/f160_120.png", true, true);
    RoomLayer2 = LoadImage("media/f2_20_80.png", true, true);
    RoomLayer3 = LoadImage("media/f3_0_34.png", true, true);
    LoadSparks();
    SetTargetClickAreas();
}

static void DrawLayer(SDL_Surface* layer, int top, Uint16 height)
{
    SDL_Rect destination = {0, (Sint16)top, 320, height};
    SDL_BlitSurface(layer, NULL, Screen, &destination);
}

static void DrawActiveTargets(int firstSlot)
{
    for (int slot = firstSlot; slot < firstSlot + 3; ++slot)
        if (Targets[slot]->active == 1) Targets[slot]->Draw();
}

void DrawPlayfield()
{
    // Nothing clears the screen: the room and its layers paint over every pixel of the last frame.
    DrawLayer(RoomLayer0, LayerTop[0], 140);
    DrawActiveTargets(1);
    DrawLayer(RoomLayer1, LayerTop[1], 60);
    DrawActiveTargets(4);
    DrawLayer(RoomLayer2, LayerTop[2], 60);
    DrawActiveTargets(7);
    DrawLayer(RoomLayer3, LayerTop[3], 34);
    DrawParticles();
    char line[32];
    snprintf(line, sizeof line, "%d/%d", Score, ShotsLeft);
    DrawText(Screen, ScoreFont, 127, 38, line);
    FlipScreen();
}

void ReleasePlayfield()
{
    SDL_Surface** surfaces[] = {&RoomLayer0, &RoomLayer1, &RoomLayer2, &RoomLayer3};
    for (SDL_Surface** surface : surfaces) {
        SDL_FreeSurface(*surface);
        *surface = NULL;
    }
    ReleaseSparks();
}
