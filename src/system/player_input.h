// The player's controls, whatever the device: they reach the game as the console's joystick
// button events (buttons.h), and the game switches them between aiming and typing.
#ifndef GALLERY_SYSTEM_PLAYER_INPUT_H
#define GALLERY_SYSTEM_PLAYER_INPUT_H

#include <SDL.h>

// Called by InitSystem once joystick 0 is open: whatever turns the platform's own devices
// into the console's button events starts here.
void InstallControls();

// Called by LoadPlayfield: the nine areas of the screen a pointer aims at, slots 1 to 9.
void SetClickAreas(const SDL_Rect areas[9]);

// Called by SetGameState at every change, with 1 when play begins and 0 for any other
// state, and by DrawCredits with 0. While it is 1, a pointer, where there is one, aims and
// fires through the stick's and X's button presses; otherwise it does nothing.
void AimWithPointer(int on);

// Called by SetGameState at every change, with 1 on name entry and 0 for any other state.
// While it is 1, a keyboard, where there is one, types the name's characters (see
// TypedCharacter) in place of some of its keys' buttons.
void TypeWithKeys(int on);

// Called by HandleEvents for each event it takes: the character (a capital letter, '.' or
// '!') a key typed while TypeWithKeys was on, or 0 for any other event.
int TypedCharacter(const SDL_Event* event);

#endif
