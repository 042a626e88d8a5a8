// The desktop's and the console's media decoders: SDL_image's and SDL_mixer's own, reading
// the file through the reader the game checked it with.
#include <SDL_image.h>
#include <SDL_mixer.h>

#include "system/audio.h"
#include "system/picture_decoding.h"

SDL_Surface* DecodePicture(const char*, SDL_RWops* reader)
{
    return IMG_Load_RW(reader, 1);
}

Mix_Chunk* DecodeEffect(const char*, SDL_RWops* reader)
{
    return Mix_LoadWAV_RW(reader, 1);
}

// Read as a MOD module: the mixer would otherwise pick a decoder from the content. The mixer
// keeps the reader for as long as the music lives, and releases it.
Mix_Music* DecodeMusic(const char*, SDL_RWops* reader)
{
    return Mix_LoadMUSType_RW(reader, MUS_MOD, 1);
}
