// The X display going away under the game: the window destroyed from outside, the server
// gone. The process ends then as it always has (Xlib's handlers, or SDL's before them, end
// it); the game keeps what it must not lose on its way out.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "system/desktop/x11/desktop_x_errors.h"
#include "system/lifecycle.h"

static bool (*Keep)() = NULL;

// Runs at every exit; acts only when an X error is what ends the process.
static void KeepAtExit()
{
    if (!XErrorBeingHandled) return;
    bool (*keep)() = Keep;
    Keep = NULL;
    if (keep && keep()) fputs("The display went away: the score is kept under the name spelled so far.\n", stderr);
    // The exit handlers still to come would shut SDL down over the lost connection, where
    // sdl12-compat waits for the display for ever: the process ends here, as Xlib ends it.
    if (XConnectionLost) {
        fflush(NULL);
        _exit(EXIT_FAILURE);
    }
}

// When the window is destroyed or the connection lost (an X error that ends the process),
// keep runs as the process ends, inside Xlib's handling, and when it kept something one line
// on standard error says the display went away; the process ends as it would have (status 1).
void KeepOnDisplayLoss(bool (*keep)())
{
    if (Keep) return;
    Keep = keep;
    WatchXErrors();
    atexit(KeepAtExit);
}
