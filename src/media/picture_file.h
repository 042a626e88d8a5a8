// The game's picture files: what their headers declare, checked before anything is decoded.
#ifndef GALLERY_MEDIA_PICTURE_FILE_H
#define GALLERY_MEDIA_PICTURE_FILE_H

#include <SDL.h>

// Called by LoadImage, LoadBackdrop and start-up's fonts: decodes the picture at path. A
// picture of the game's (GamePictures or a font) is decoded only when it is a regular file
// whose PNG header declares the size the game expects of it, and only from its chunks that
// make the pixels (read whole, checksums right, within what a picture of that size can
// need); larger chunks of any other kind are passed over unread. Any other path is decoded as
// it is once opened. Returns no surface otherwise, with SDL_GetError() saying what is wrong.
// A game picture's first load after CheckPictureFile hands over what the check decoded, when
// the file is still the one checked.
SDL_Surface* LoadPicture(const char* path);

// Called by start-up's check of every picture, before the splash: the picture at path read
// as LoadPicture reads it, a regular PNG file of the expected size whose chunks are all
// there up to its end, and decoded once. False, with SDL_GetError() saying what is wrong,
// for a missing, cut-short or junk file, or pixels that do not decode. A game picture that
// decodes is kept for its first load.
bool CheckPictureFile(const char* path);

// Frees what CheckPictureFile kept and no load took (a test starting afresh).
void ForgetCheckedPictures();

#endif
