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

// The usage under the name the program was started by.
static void WriteUsageAs(FILE* out, const std::string& program)
{
    std::string usage = Usage;
    usage.replace(usage.find("gallery"), 7, program);
    fputs(usage.c_str(), out);
    WriteKeys(out);
    fputs(UsageEnd, out);
}

void WriteUsage(FILE* out)
{
    WriteUsageAs(out, "gallery");
}

// A scale as written on the command line, digits only, or 0 when it is not one.
static int ScaleOf(const char* text)
{
    long scale = 0;
    for (const char* digit = text; *digit; ++digit) {
        if (*digit < '0' || *digit > '9' || scale > MAX_WINDOW_SCALE) return 0;
        scale = scale * 10 + (*digit - '0');
    }
    if (scale < 1 || scale > MAX_WINDOW_SCALE) return 0;
    return (int)scale;
}

// The name the program was started by, as Unix programs call themselves (penga-gallery
// installed, gallery in the build): argv[0] without its folder. Anything there that is not
// a plain printable word gives the build's name.
static std::string ProgramName(const char* started)
{
    std::string name = started ? started : "";
    name = name.substr(name.rfind('/') + 1);
    for (char c : name) {
        if (c < 33 || c > 126) return "gallery";
    }
    return name.empty() ? "gallery" : name;
}

void ReadOptions(int argc, char** argv)
{
    WindowScale = 0;
    for (int i = 1; i < argc; ++i) {
        const char* scale = NULL;
        if (strcmp(argv[i], "--fullscreen") == 0) {
            StartFullscreen = 1;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            WriteUsageAs(stdout, ProgramName(argv[0]));
            exit(EXIT_SUCCESS);
        } else if (strcmp(argv[i], "--controls") == 0) {
            if (i + 1 >= argc) {
                fprintf(stderr, "%s: --controls needs a file\n", ProgramName(argv[0]).c_str());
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
            std::string name = ProgramName(argv[0]);
            fprintf(stderr, "%s: unknown option %s (%s --help lists the options)\n", name.c_str(), argv[i],
                    name.c_str());
            exit(2);
        }
        if (scale && !(WindowScale = ScaleOf(scale))) {
            fprintf(stderr, "%s: --scale takes a whole number from 1 to %d, not '%s'\n", ProgramName(argv[0]).c_str(),
                    MAX_WINDOW_SCALE, scale);
            exit(2);
        }
    }
    // sdl12-compat told to scale the window itself scales it alone.
    const char* libraryScale = getenv("SDL12COMPAT_WINDOW_SCALING");
    if (!WindowScale) WindowScale = libraryScale && *libraryScale ? 1 : DEFAULT_WINDOW_SCALE;
}
