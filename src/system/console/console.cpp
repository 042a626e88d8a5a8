// The console: joystick 0's events reach the game untouched, the screen opens at the
// display's own depth, and the end of the game hands over to the menu program.
#include <SDL_mixer.h>
#include <stdlib.h>
#include <unistd.h>

#include "system/platform.h"

const int SCREEN_DEPTH = 0;

void PreparePlatform(int, char**) {}
void CheckDisplay() {}
void CheckVideoDriver() {}
bool CloseIsRequested()
{
    return false;
}
void InstallControls() {}
void EndOnCloseRequest() {}
void NotePass() {}
void SetClickAreas(const SDL_Rect*) {}
void AimWithPointer(int) {}
void TypeWithKeys(int) {}
void KeepOnDisplayLoss(bool (*)()) {}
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
