// A desktop: a window with the game's name (or the whole screen), keys, a gamepad and the
// mouse through the event filter, flips at the console's 60 a second, a close request that
// ends the game, and no menu program to hand over to. The window and the Screen are in
// desktop_screen.cpp.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "system/controls.h"
#include "system/controls_file.h"
#include "system/desktop/desktop_pads.h"
#include "system/desktop/desktop_folders.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/desktop_screen.h"
#include "system/desktop/frame_pacing.h"
#include "system/end_signals.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"
#include "system/picture_decoding.h"
#include "system/player_input.h"
#include "system/score_storage.h"
#include "system/screen.h"

// 16 bits on a desktop too, so that what a desktop or a test sees is what the console shows.
const int SCREEN_DEPTH = 16;

// SIGTERM (a session ending, a kill), SIGINT (Ctrl-C) and SIGHUP (the terminal the game
// started from closed, a logout) are close requests like the window's: noted here, acted on
// by the main loop.
static void NoteTermination(int)
{
    CloseRequested = 1;
}

// Set before SDL_Init too: the default action would end the game without a word.
static void NoteSignalsAsCloseRequests()
{
    NoteEndSignals(NoteTermination);
}

// The options (desktop_options.h), then flips paced at 60 a second: the tests, which never
// call this, run unpaced.
void PreparePlatform(int argc, char** argv)
{
    ReadOptions(argc, argv);
    NoteSignalsAsCloseRequests();
    FramePacing = 1;
    // Where sdl12-compat is told to scale the window itself: sharp pixels, unless the player
    // chose otherwise. The game scales its own picture (desktop_screen.cpp).
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    // Xlib reads the locale's whole table of compose sequences when SDL opens its input
    // method, nearly half of the start's work; a name is typed with A-Z, '.' and '!' alone,
    // which no sequence makes. Unless the player chose a table.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // After the options, so that --help needs no folder.
    EnterGameFolder(argv);
}

// With no display and no SDL video driver chosen, says so and ends the process, rather than
// letting SDL draw in the terminal.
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

// A DISPLAY (or WAYLAND_DISPLAY) that names no server gets past CheckDisplay, and SDL then
// takes whatever driver comes up: classic SDL draws coloured text art in the terminal, in
// raw mode so that Ctrl-C does nothing; sdl12-compat draws off screen, where nobody sees it.
// Unless SDL_VIDEODRIVER chose the driver, that ends the game with SDL's reason.
void CheckVideoDriver()
{
    const char* chosen = getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return;
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (strcmp(driver, "x11") == 0 || strcmp(driver, "wayland") == 0) return;
    // SDL's reason: its window-system driver, asked for by name, says why it cannot start.
    // The fallback driver goes first, so that the terminal is itself again for the message.
    const char* display = getenv("DISPLAY");
    bool x11 = display && *display;
    if (!x11) display = getenv("WAYLAND_DISPLAY");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_VideoInit(x11 ? "x11" : "wayland", 0) == 0) SDL_VideoQuit();
    fprintf(stderr, "Unable to open the display %s: %s (SDL fell back to its %s driver)\n", display ? display : "",
            SDL_GetError(), *driver ? driver : "unknown");
    ExitToMenu();
}

Uint32 ColourKeyOf(const SDL_Surface* surface)
{
    return surface->format->colorkey;
}

// The event filter that turns keys, a gamepad and clicks into the console's button numbers
// and notes close requests; SIGTERM, SIGINT and SIGHUP are close requests too.
void InstallControls()
{
    UseDesktopPad();
    // The player's changes, from the folder the game plays in (beside scores.dat) or the
    // file --controls named.
    ReadControlsFile(ControlsFile ? ControlsFile : CONTROLS_FILE, ControlsFile != NULL);
    SDL_SetEventFilter(FilterWindowEvent);
    // Where SDL_Init came first (the tests), over SDL's own handler.
    NoteSignalsAsCloseRequests();
    // A close asked for while the window stood without the filter (SDL's quit event, queued
    // where the filter would have noted it) is noted as the filter would.
    SDL_Event quit;
    if (SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUITMASK) > 0) CloseRequested = 1;
}

bool CloseIsRequested()
{
    return CloseRequested != 0;
}

void EndOnCloseRequest()
{
    if (!CloseRequested) return;
    SDL_Quit();
    exit(EXIT_SUCCESS);
}

// The score file is the store.
void RefreshScoreFile() {}
void NoteScoreFileSaved() {}

// There is no menu program: SDL is shut down and the process ends, with status 0 once the
// title has been reached, 1 before that.
void ExitToMenu()
{
    SDL_Quit();
    fflush(stdout);
    fflush(stderr);
    // Before the title is reached, the only way here is a start-up failure.
    exit(TitleReached ? EXIT_SUCCESS : EXIT_FAILURE);
}
