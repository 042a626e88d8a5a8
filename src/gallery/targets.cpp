// The nine pop-up targets. One is normally raised: it climbs 50 pixels, sinks back and at
// its bottom turn hands the raise to a slot chosen at random, perhaps its own.
#include "gallery/targets.h"

#include <stdlib.h>

#include "gallery/particles.h"
#include "media/images.h"
#include "system/screen.h"

int RaisedSlot = 0;
int BurstX = 0;
int BurstY = 0;

// Built in slot order before main runs, each loading its own copy of the sprite.
static Target Slot1(54, 141), Slot2(129, 141), Slot3(213, 141);
static Target Slot4(50, 173), Slot5(133, 173), Slot6(228, 173);
static Target Slot7(35, 219), Slot8(134, 219), Slot9(249, 219);

Target* const Targets[10] = {NULL, &Slot1, &Slot2, &Slot3, &Slot4, &Slot5, &Slot6, &Slot7, &Slot8, &Slot9};

Target::Target(int startX, int startY)
    : homeX(startX), homeY(startY), y(startY), topY(startY - 50), active(0), step(0),
      // Loaded before any video mode, so in the file's own format until the first draw.
      image(LoadImage("media/penga.png", true, false))
{}

Target::~Target()
{
    SDL_FreeSurface(image);
}

void Target::SetActive(int state)
{
    BurstX = homeX + 25;
    BurstY = homeY - 10;
    active = state;
    y = homeY;
}

void Target::Update()
{
    if (active != 1) return;
    if (y <= topY) {
        y = topY + 1;
        step = 2;
    }
    if (y < homeY) {
        y += step;
        return;
    }
    // At or below the rest row: hand the raise on, maybe back to this very target.
    step = -2;
    SetActive(0);
    RaiseRandomTarget();
    y += step;
}

void Target::Draw()
{
    // The sprite meets its first Screen here: stored in its format from now on, it is copied
    // rather than converted pixel by pixel at every draw.
    if (image && Screen && !InScreenFormat(image)) image = ConvertToScreen(image);
    SDL_Rect destination = {(Sint16)homeX, (Sint16)y, 50, 50};
    SDL_BlitSurface(image, NULL, Screen, &destination);
}

int ChooseRaisedSlot()
{
    RaisedSlot = rand() % 9 + 1;
    return RaisedSlot;
}

void RaiseRandomTarget()
{
    int slot = ChooseRaisedSlot();
    Targets[slot]->SetActive(1);
}

void UpdateGallery()
{
    for (int slot = 1; slot <= 9; ++slot) Targets[slot]->Update();
    UpdateParticles();
}
