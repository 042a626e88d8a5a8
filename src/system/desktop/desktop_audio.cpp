// A desktop without a working sound device (a sound server down, a remote session, a
// container) plays on without sound, through SDL's dummy audio driver.
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>

#include "system/audio.h"
#include "system/lifecycle.h"

// Why the sound device would not start, when SDL came up without it; empty otherwise.
static char SoundFailure[256] = "";

// sdl12-compat's SDL_Init fails when the sound device will not start, where classic SDL lets
// it pass: SDL then comes up without its audio, and OpenAudio plays silently. When SDL fails
// without its audio too, SDL's reason is that failure's.
int StartSdl(Uint32 flags)
{
    if (SDL_Init(flags) == 0) return 0;
    if (!(flags & SDL_INIT_AUDIO)) return -1;
    // Without its audio SDL still fails: the reason is not the sound device.
    if (SDL_Init(flags & ~SDL_INIT_AUDIO) < 0) return -1;
    // The first try may have failed for another reason that has passed since (a busy display
    // refusing a connection): the sound device is blamed only when it fails on its own.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return 0;
    snprintf(SoundFailure, sizeof SoundFailure, "%s", SDL_GetError());
    return 0;
}

// When the device cannot be opened, one line on standard error says that the game plays
// without sound and why, and SDL's dummy audio driver is opened in its place: music and
// effects then play to nothing.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    if (!SoundFailure[0]) {
        // Classic SDL fails without a word of its own when no audio driver started at SDL_Init;
        // the text left from an earlier call would say something else.
        SDL_ClearError();
        if (Mix_OpenAudio(frequency, format, channels, chunkSize) == 0) return 0;
        const char* why = SDL_GetError();
        snprintf(SoundFailure, sizeof SoundFailure, "%s", *why ? why : "No available audio device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(frequency, format, channels, chunkSize) < 0) {
        SDL_SetError("%s", SoundFailure);
        return -1;
    }
    fprintf(stderr, "No sound device (%s): the game plays without sound.\n", SoundFailure);
    return 0;
}
