// The game's picture files: what their headers declare, checked before anything is decoded.
#ifndef GALLERY_MEDIA_PICTURE_FILE_H
#define GALLERY_MEDIA_PICTURE_FILE_H

#include <SDL.h>

// Called by LoadImage, LoadBackdrop and start-up's fonts: decodes the picture at path. A
// picture of the game's (GamePictures or a font) is decoded only when it is a regular file
// whose PNG header declares the size the game expects of it; any other path is decoded as it
// is once opened. Returns no surface otherwise, with SDL_GetError() saying what is wrong.
SDL_Surface* LoadPicture(const char* path);

// Called by start-up's check of every picture, before the splash: checks the picture at path
// without decoding it, a regular PNG file of the expected size whose chunks are all there,
// in order, each with its checksum right, up to its end. False, with SDL_GetError() saying
// what is wrong, for a missing, cut-short or junk file.
bool CheckPictureFile(const char* path);

#endif
