// The signals that ask the game to end, handled alike by every platform that has them.
#include "system/end_signals.h"

#include <signal.h>
#include <string.h>

void NoteEndSignals(void (*note)(int))
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // A read or a wait the signal breaks goes on: the main loop acts on the note.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, NULL);
    sigaction(SIGINT, &action, NULL);
    sigaction(SIGHUP, &action, NULL);
}
