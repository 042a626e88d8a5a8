// The sound device and the sound decoders, as each platform has them.
#ifndef GALLERY_SYSTEM_AUDIO_H
#define GALLERY_SYSTEM_AUDIO_H

#include <SDL.h>
#include <SDL_mixer.h>

// Called by InitSystem to open the audio device; returns what Mix_OpenAudio returns. A
// platform may open a silent device in place of one that will not start.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize);

// Called by the sound loader with a media file it has opened and checked, reader at its
// first byte. Each takes the reader (released whatever happens) and returns the decoded
// effect or music (the tune is a MOD module), or none with the mixer's error set.
Mix_Chunk* DecodeEffect(const char* path, SDL_RWops* reader);
Mix_Music* DecodeMusic(const char* path, SDL_RWops* reader);

#endif
