// Keys and pads as the console's buttons, where there is no console's joystick.
#ifndef GALLERY_SYSTEM_CONTROLS_H
#define GALLERY_SYSTEM_CONTROLS_H

#include <SDL.h>
#include <signal.h>

#include "system/button_events.h"

// Set by TranslateEvent when the window is asked to close (the console has no window), and
// on a desktop by the SIGTERM handler.
extern volatile sig_atomic_t CloseRequested;

// Set by TranslateEvent on F11 or Alt+Enter; the desktop's next flip switches between the
// window and the whole screen and clears it.
extern int FullscreenRequested;

// Called by SDL for every event it produces itself (in the page, by SDL_PollEvent): the
// event filter of a platform with keys. Drops each key and gamepad event (and a click that
// aims during a game) and pushes the button events it stands for instead, which SDL does not
// run through the filter again.
// Runs inside SDL's event pump: it must not shut SDL down, only note a close request.
// Returns 1 for an event SDL should queue, 0 for one it should drop.
int TranslateEvent(const SDL_Event* event);

// Whether name entry takes typed characters now (TypeWithKeys).
bool TypingWithKeys();

// The button for a key, or -1: the key table as the player's controls file changed it.
int ButtonForKey(SDLKey key);
// Makes the key stand for the button (-1: none); false when the table is full.
bool BindKey(SDLKey key, int button);
// Puts the shipped key table back in force, as a new process has it.
void UseShippedKeys();
// Returns the button for a button number of the active pad (ActivePad), or -1.
int ButtonForPadButton(int padButton);
// Returns the stick direction button for a hat value, or -1 when centred.
int ButtonForHat(Uint8 hat);

#endif
