// The signals that ask the game to end from outside: SIGTERM (a session or the system going
// down, a launcher stopping the game), SIGINT (Ctrl-C) and SIGHUP (the terminal it started
// from closed, a logout).
#ifndef GALLERY_SYSTEM_END_SIGNALS_H
#define GALLERY_SYSTEM_END_SIGNALS_H

// Called by a platform before SDL_Init, which then leaves the game's handler in place (its
// own would queue a quit event the game may not take), and again wherever SDL came up first:
// from then on each of the three calls note, which may only set a flag for the main loop.
void NoteEndSignals(void (*note)(int));

#endif
