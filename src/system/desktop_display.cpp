// The X display going away under the game: the window destroyed from outside, the server
// gone. The process ends then as it always has (Xlib's handlers, or SDL's before them, end
// it); the game keeps what it must not lose on its way out.
#include <stdio.h>
#include <stdlib.h>

#include "system/desktop_x_errors.h"
#include "system/platform.h"

static bool (*Keep)() = NULL;

// Runs at every exit; keeps only when an X error is what ends the process.
static void KeepAtExit()
{
    if (!XErrorBeingHandled || !Keep) return;
    bool (*keep)() = Keep;
    Keep = NULL;
    if (keep()) fputs("The display went away: the score is kept under the name spelled so far.\n", stderr);
}

void KeepOnDisplayLoss(bool (*keep)())
{
    if (Keep) return;
    Keep = keep;
    WatchXErrors();
    atexit(KeepAtExit);
}
