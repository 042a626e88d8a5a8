// The console: joystick 0's events reach the game untouched, the screen opens at the
// display's own depth, and the end of the game hands over to the menu program.
#include <SDL_mixer.h>
#include <stdlib.h>
#include <unistd.h>

#include "system/audio.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"
#include "system/picture_decoding.h"
#include "system/player_input.h"
#include "system/screen.h"

// The display's own depth: 16 bits on the console.
const int SCREEN_DEPTH = 0;

// No options, no display to look for, no window to close, no pace to measure: the console
// is always the same machine, and the game ends only through the menu hand-off.
void PreparePlatform(int, char**) {}
void CheckDisplay() {}
void CheckVideoDriver() {}
bool CloseIsRequested()
{
    return false;
}
void EndOnCloseRequest() {}
void NotePass() {}
void KeepOnDisplayLoss(bool (*)()) {}

// No pointer and no keyboard: joystick 0's buttons are all the player has.
void InstallControls() {}
void SetClickAreas(const SDL_Rect*) {}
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
