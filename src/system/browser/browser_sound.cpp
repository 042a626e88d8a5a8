// The page's sound: emscripten's mixer, under the page's own controls.
#include <SDL_mixer.h>
#include <emscripten.h>

#include "system/audio.h"

// emscripten's mixer plays through Web Audio. The page (sound_controls.js) is handed its
// context and the mixer: it starts the context at the player's first gesture, puts its
// volume and mute over the music and the effects together, and drops the effects played
// while the browser holds the sound back.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    int status = Mix_OpenAudio(frequency, format, channels, chunkSize);
    EM_ASM({ if (Module.soundOpened && SDL.audioContext) Module.soundOpened(SDL.audioContext, SDL); });
    return status;
}
