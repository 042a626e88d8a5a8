// The game's only input path: joystick 0's button presses, acted on by the current state.
#ifndef GALLERY_SHELL_INPUT_H
#define GALLERY_SHELL_INPUT_H

// Called once per pass by the main loop: drains SDL's event queue, acting on each press and
// each character typed on name entry (TypedCharacter).
void HandleEvents();

#endif
