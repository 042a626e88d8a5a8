// The nine pop-up targets, the raised slot and the per-pass update of the gallery.
#ifndef GALLERY_GALLERY_TARGETS_H
#define GALLERY_GALLERY_TARGETS_H

#include <SDL.h>

struct Target {
    int homeX;           // left edge of the sprite; never changes
    int homeY;           // rest row: top edge of the sprite when the target is down
    int y;               // current draw y
    int topY;            // highest draw y, homeY - 50
    int active;          // 1 while raised
    int step;            // added to y per update: -2 rising, +2 sinking
    SDL_Surface* image;  // own copy of the sprite, keyed; in the Screen's format from the first draw

    Target(int x, int y);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Raises (1) or takes down (0) the target; either way it lands on its rest row.
    void SetActive(int state);
    // One step of the rise and fall.
    void Update();
    // Blits the whole sprite at (homeX, y); the first draw converts it to the Screen's format.
    void Draw();
};

// Targets[1] to Targets[9] by slot, row by row from the upper left; Targets[0] is empty.
extern Target* const Targets[10];

extern int RaisedSlot;  // the slot raised last, 0 before the first raise and just after a hit
extern int BurstX;      // where a hit's burst starts: set by every SetActive
extern int BurstY;

// RaisedSlot = rand() % 9 + 1; returns it.
int ChooseRaisedSlot();
// Called at a game start, after a hit and at a target's bottom turn: chooses a slot and
// raises its target.
void RaiseRandomTarget();
// Called by the main loop once per pass in every state: the nine targets in slot order, then
// the particles. A raise left over from a finished game goes on cycling unseen.
void UpdateGallery();

#endif
