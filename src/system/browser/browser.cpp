// A web page: emscripten's SDL 1.2 on the page's canvas, keys, gamepads and clicks through
// the shared event filter, the console's pace, the high-score file kept in the browser's
// storage, and a still page in place of the console's menu program.
//
// emscripten's SDL 1.2 is a JavaScript emulation with gaps that the game's code must not
// see: the stand_in_*.cpp files fill them under SDL's own names (sdl_stand_ins.h), so the
// layers above call SDL exactly as on the console; browser_media.cpp decodes the media as
// the page preloaded them, the tune as an OGG. The page's own work is a file per concern:
// this one starts and ends the game; browser_storage.cpp keeps the score file,
// browser_sound.cpp opens the sound, browser_pacing.cpp keeps the pace, browser_screen.cpp
// shows the Screen on the canvas and browser_input.cpp brings in the page's inputs.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <stdio.h>
#include <stdlib.h>

#include "system/browser/browser_storage.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"

void PreparePlatform(int, char**)
{
    OpenScoreStorage();
}

// The page always has its canvas.
void CheckDisplay() {}
void CheckVideoDriver() {}
void KeepOnDisplayLoss(bool (*)()) {}

int StartSdl(Uint32 flags)
{
    return SDL_Init(flags);
}

// A page is closed by its tab, and nothing of the game runs once it goes: there is no
// request to act on. The table is kept whenever the game rewrites it.
bool CloseIsRequested()
{
    return false;
}
void EndOnCloseRequest() {}

// No menu program: the page shows that the game has ended and offers to play again.
void ExitToMenu()
{
    // emscripten's SDL_Quit leaves the page's sound playing.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    SDL_Quit();
    // The page's error stream shows a line once it is ended; the font's message has no end.
    if (!TitleReached) fputc('\n', stderr);
    fflush(stdout);
    fflush(stderr);
    EM_ASM({ if (Module.showEndPage) Module.showEndPage($0); }, TitleReached);
    emscripten_force_exit(TitleReached ? EXIT_SUCCESS : EXIT_FAILURE);
}
