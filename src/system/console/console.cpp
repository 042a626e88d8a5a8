// The console: joystick 0's events reach the game untouched, the screen opens at the
// display's own depth, and the end of the game hands over to the menu program.
#include <SDL_mixer.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "system/audio.h"
#include "system/end_signals.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"
#include "system/picture_decoding.h"
#include "system/player_input.h"
#include "system/score_storage.h"
#include "system/screen.h"
#include "system/shown_text.h"

// The display's own depth: 16 bits on the console.
const int SCREEN_DEPTH = 0;

// The console shutting down, or a handheld's launcher stopping the game, sends SIGTERM (or
// SIGINT, SIGHUP): noted here, acted on by the main loop, which keeps a name entry first.
static volatile sig_atomic_t EndRequested = 0;

static void NoteEndRequest(int)
{
    EndRequested = 1;
}

void PreparePlatform(int, char**)
{
    NoteEndSignals(NoteEndRequest);
}

void CheckDisplay() {}
void CheckVideoDriver() {}
bool CloseIsRequested()
{
    return EndRequested != 0;
}
// Whoever stopped the game takes over (the system going down, the launcher): no hand-off.
void EndOnCloseRequest()
{
    if (!EndRequested) return;
    SDL_Quit();
    exit(EXIT_SUCCESS);
}
void NotePass() {}
void KeepOnDisplayLoss(bool (*)()) {}

// No pointer and no keyboard: joystick 0's buttons are all the player has.
void InstallControls() {}
void SetClickAreas(const SDL_Rect*) {}
void NoteTextShown(const char*) {}
void AimWithPointer(int) {}
void TypeWithKeys(int) {}
int TypedCharacter(const SDL_Event*)
{
    return 0;
}

Uint32 ColourKeyOf(const SDL_Surface* surface)
{
    return surface->format->colorkey;
}

int StartSdl(Uint32 flags)
{
    return SDL_Init(flags);
}

// The console opens its sound device or fails.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    return Mix_OpenAudio(frequency, format, channels, chunkSize);
}

SDL_Surface* OpenScreen()
{
    Screen = SDL_SetVideoMode(320, 240, SCREEN_DEPTH, SDL_HWSURFACE | SDL_DOUBLEBUF);
    return Screen;
}

// The hardware flip waits for the display's retrace: the console's pace of 60 passes a second.
void FlipScreen()
{
    SDL_Flip(Screen);
}

// The score file is the store.
void RefreshScoreFile() {}
void NoteScoreFileSaved() {}

// Changes to the menu's directory and replaces the process with the menu program. When it
// cannot start, the process ends with a failure status.
void ExitToMenu()
{
    SDL_Quit();
    if (chdir(GALLERY_MENU_DIR) != 0) {
        // The menu still gets its chance to start from wherever the game was.
    }
    execl(GALLERY_MENU_PATH, GALLERY_MENU_PATH, (char*)NULL);
    // No menu took over, and SDL is already down: going on would draw on a closed screen
    // and play through a closed mixer, so the game ends here instead.
    exit(EXIT_FAILURE);
}
