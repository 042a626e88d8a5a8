// A desktop: a window with the game's name, keys and a gamepad through the event filter,
// a close request that ends the game, and no menu program to hand over to. The window and
// the Screen are in desktop_screen.cpp.
#include <stdio.h>
#include <stdlib.h>

#include "system/controls.h"
#include "system/platform.h"

// 16 bits on a desktop too, so that what a desktop or a test sees is what the console shows.
const int SCREEN_DEPTH = 16;

void PreparePlatform(int, char**) {}

void CheckDisplay()
{
    const char* driver = getenv("SDL_VIDEODRIVER");
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((driver && *driver) || (display && *display) || (wayland && *wayland)) return;
    fprintf(stderr, "No display found: start the game from a desktop session "
                    "(DISPLAY is not set).\n");
    exit(EXIT_FAILURE);
}

void InstallControls()
{
    SDL_SetEventFilter(TranslateEvent);
}

void EndOnCloseRequest()
{
    if (!CloseRequested) return;
    SDL_Quit();
    exit(EXIT_SUCCESS);
}

void ExitToMenu()
{
    SDL_Quit();
    fflush(stdout);
    fflush(stderr);
    // Before the title is reached, the only way here is a start-up failure.
    exit(TitleReached ? EXIT_SUCCESS : EXIT_FAILURE);
}

