// The desktop's command line: the window's scale, the whole screen, or the usage with the keys.
#include "system/desktop/desktop_options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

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

// The usage with the program's own name in place of the build's.
static void PrintUsage(const std::string& program)
{
    std::string usage = Usage;
    size_t name = usage.find("gallery");
    if (name != std::string::npos) usage.replace(name, 7, program);
    fputs(usage.c_str(), stdout);
}

void ReadOptions(int argc, char** argv)
{
    WindowScale = 0;
    for (int i = 1; i < argc; ++i) {
        const char* scale = NULL;
        if (strcmp(argv[i], "--fullscreen") == 0) {
            StartFullscreen = 1;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            PrintUsage(ProgramName(argv[0]));
            exit(EXIT_SUCCESS);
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
