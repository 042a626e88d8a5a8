// The desktop's command line: the window's scale, the whole screen, or the usage with the keys.
#include "system/desktop/desktop_options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int StartFullscreen = 0;
int WindowScale = 1;

static const char Usage[] = "usage: gallery [--scale N] [--fullscreen] [--help]\n"
                            "Penga Shooting Gallery: aim at one of the nine slots and fire; sixty shots a game.\n"
                            "  --scale N      a window N times the console's 320x240, sharp pixels (3 unless told;\n"
                            "                 less where the display is smaller)\n"
                            "  --fullscreen   start on the whole screen (the largest whole scale that fits, on black)\n"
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

// A scale as written on the command line, or 0 when it is not one.
static int ScaleOf(const char* text)
{
    char* end = NULL;
    long scale = strtol(text, &end, 10);
    if (!*text || *end || scale < 1 || scale > MAX_WINDOW_SCALE) return 0;
    return (int)scale;
}

void ReadOptions(int argc, char** argv)
{
    WindowScale = 0;
    for (int i = 1; i < argc; ++i) {
        const char* scale = NULL;
        if (strcmp(argv[i], "--fullscreen") == 0) {
            StartFullscreen = 1;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(Usage, stdout);
            exit(EXIT_SUCCESS);
        } else if (strcmp(argv[i], "--scale") == 0) {
            scale = i + 1 < argc ? argv[++i] : "";
        } else if (strncmp(argv[i], "--scale=", 8) == 0) {
            scale = argv[i] + 8;
        } else {
            fprintf(stderr, "gallery: unknown option %s (gallery --help lists the options)\n", argv[i]);
            exit(2);
        }
        if (scale && !(WindowScale = ScaleOf(scale))) {
            fprintf(stderr, "gallery: --scale takes a whole number from 1 to %d, not '%s'\n", MAX_WINDOW_SCALE, scale);
            exit(2);
        }
    }
    // sdl12-compat told to scale the window itself scales it alone.
    const char* libraryScale = getenv("SDL12COMPAT_WINDOW_SCALING");
    if (!WindowScale) WindowScale = libraryScale && *libraryScale ? 1 : DEFAULT_WINDOW_SCALE;
}
