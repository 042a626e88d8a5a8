// Pictures as each platform's SDL decodes and keys them.
#ifndef GALLERY_SYSTEM_PICTURE_DECODING_H
#define GALLERY_SYSTEM_PICTURE_DECODING_H

#include <SDL.h>

// Called by the picture loader with a media file it has opened and checked, reader at its
// first byte. Takes the reader (released whatever happens) and returns the decoded picture,
// or none with SDL's error set.
SDL_Surface* DecodePicture(const char* path, SDL_RWops* reader);

// The colour key SDL_SetColorKey last set on a keyed surface, in the surface's own format:
// not every platform's SDL keeps it where the game can read it.
Uint32 ColourKeyOf(const SDL_Surface* surface);

#endif
