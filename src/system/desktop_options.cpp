// The desktop's command line: the whole screen, or the usage with the keys.
#include "system/desktop_options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Turns the command line into one flag, StartFullscreen, or ends the process. ReadOptions acts on
// each argument as it meets it, from left to right, so the flag holds the player's choice only
// once ReadOptions has returned.
int StartFullscreen = 0;

static const char Usage[] =
    "usage: gallery [--fullscreen] [--help]\n"
    "Penga Shooting Gallery: aim at one of the nine slots and fire; sixty shots a game.\n"
    "  --fullscreen   start on the whole screen\n"
    "  --help         show this and end\n"
    "Keys:\n"
    "  aim            arrow keys or keypad 1-9 (keypad 5 the centre)\n"
    "  fire           X or Space; or click a target with the mouse (aims and fires)\n"
    "  START, SELECT  Return, Tab\n"
    "  A (back), B    A or Escape, B or Backspace\n"
    "  Y, L, R        Y, L, R\n"
    "  volume         + and -\n"
    "  whole screen   F11 or Alt+Enter\n"
    "  a high score   type the name (letters, . and !), or choose with left/right and X;\n"
    "                 Backspace takes one back, Escape leaves without saving\n"
    "A gamepad works too. Closing the window ends the game.\n";

void ReadOptions(int argc, char** argv)
{
    // Starts at 1, since argv[0] is the program's name. The first argument that ends the process
    // decides its status: "--help --other" prints the usage and exits with 0, "--other --help"
    // complains and exits with 2.
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--fullscreen") == 0) {
            StartFullscreen = 1;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(Usage, stdout);
            exit(EXIT_SUCCESS);
        } else {
            fprintf(stderr, "gallery: unknown option %s (gallery --help lists the options)\n", argv[i]);
            exit(2);
        }
    }
}
