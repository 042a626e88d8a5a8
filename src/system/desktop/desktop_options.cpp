// The desktop's command line: the window's scale, the whole screen, or the usage with the keys.
#include "system/desktop/desktop_options.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "system/buttons.h"
#include "system/key_table.h"

int StartFullscreen = 0;
const char* ControlsFile = NULL;
int WindowScale = 1;

static const char Usage[] =
    "usage: gallery [--scale N] [--fullscreen] [--controls FILE] [--help]\n"
    "Penga Shooting Gallery: aim at one of the nine slots and fire; sixty shots a game.\n"
    "  --scale N        a window N times the console's 320x240, sharp pixels (3 unless told;\n"
    "                   less where the display is smaller)\n"
    "  --fullscreen     start on the whole screen (the largest whole scale that fits, on black)\n"
    "  --controls FILE  keys and pad buttons changed as FILE says, in place of controls.txt\n"
    "                   in the game's folder\n"
    "  --help           show this and end\n"
    "Keys (the console's button, then its keys):\n";

static const char UsageEnd[] = "  (mouse)        click a target: aims there and fires\n"
                               "  (whole screen) F11 or Alt+Enter\n"
                               "  a high score   type the name (letters, . and !), or choose with left/right and X;\n"
                               "                 Backspace takes one back, Escape leaves without saving\n"
                               "A gamepad works too: its lower face button fires. Closing the window ends the game.\n";

// The usage's key lines, from the key table: each button with the keys that give it, the
// arrows first with the stick's directions.
static void WriteKeys(FILE* out)
{
    fprintf(out, "  %-14s %s\n", "stick", "arrow keys (two together give a diagonal)");
    for (int button = 0; button < BUTTON_COUNT; ++button) {
        std::string keys;
        for (int i = 0; i < DEFAULT_KEY_COUNT; ++i)
            if (DefaultKeys[i].button == button)
                keys += (keys.empty() ? "" : ", ") + std::string(KeyName(DefaultKeys[i].key));
        if (!keys.empty()) fprintf(out, "  %-14s %s\n", ButtonName(button), keys.c_str());
    }
}

void WriteUsage(FILE* out)
{
    fputs(Usage, out);
    WriteKeys(out);
    fputs(UsageEnd, out);
}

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
            WriteUsage(stdout);
            exit(EXIT_SUCCESS);
        } else if (strcmp(argv[i], "--controls") == 0) {
            if (i + 1 >= argc) {
                fprintf(stderr, "gallery: --controls needs a file\n");
                exit(2);
            }
            ++i;
            // Absolute, and so in the arguments, as the game may start itself again from
            // the player's folder.
            char folder[PATH_MAX];
            if (argv[i][0] != '/' && getcwd(folder, sizeof folder))
                argv[i] = strdup((std::string(folder) + "/" + argv[i]).c_str());
            ControlsFile = argv[i];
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
