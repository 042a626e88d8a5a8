// Keys and a gamepad as the console's buttons: what a desktop (or any platform with a
// keyboard) puts in place of the console's joystick.
#ifndef GALLERY_SYSTEM_CONTROLS_H
#define GALLERY_SYSTEM_CONTROLS_H

#include <SDL.h>
#include <signal.h>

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

// Puts the press (down) or release of a console button in SDL's queue, as the filter does
// for every key and gamepad event it translates.
void PushButtonEvent(int button, bool down);

// Whether name entry takes typed characters now (TypeWithKeys).
bool TypingWithKeys();

// Returns the button for a key that maps to one button, or -1.
int ButtonForKey(SDLKey key);
// Returns the button for a gamepad button number, or -1.
int ButtonForPadButton(int padButton);
// Returns the stick direction button for a hat value, or -1 when centred.
int ButtonForHat(Uint8 hat);

#endif
