// The game's only input path: joystick 0's button presses, acted on by the current state.
#ifndef GALLERY_SHELL_INPUT_H
#define GALLERY_SHELL_INPUT_H

enum { AIM_CENTRE = 5, SHOTS_PER_GAME = 60 };

// Set at every game start; AimSlot is 0 until the first one.
extern int AimSlot;    // the slot the next shot goes at, 1 to 9
extern int ShotsLeft;  // 60 at a game start, one less after every shot
extern int Score;      // 0 at a game start; +1 a hit, -1 a miss

// Called once per pass by the main loop: drains SDL's event queue, acting on each press.
void HandleEvents();

#endif
