// The media layer, over the platform: pictures and their list, the font, sound and the
// interference patch, drawn onto the Screen with no knowledge of the game's rules.
// This file: picture loading with the transparent colour, and the backdrop behind every
// menu screen.
#ifndef GALLERY_MEDIA_IMAGES_H
#define GALLERY_MEDIA_IMAGES_H

#include <SDL.h>

// The transparent colour: magenta, mapped into each image's own format when keyed.
extern const SDL_Color ColourKey;

// The full-screen picture behind the current screen, in the Screen's format, no colour key.
// Empty during play. Whoever replaces it releases the surface it held.
extern SDL_Surface* Backdrop;

// Called by every loader of sprites (the targets' constructors, the playfield's, the sparks'
// and the interference patch's): the one loading procedure of all sprites. LoadPicture (no
// surface for a picture that is not a regular file of the size the game expects), the
// palette onto the Screen, the colour key if keyed (run-length encoded), and conversion to
// the Screen's format if converted.
SDL_Surface* LoadImage(const char* path, bool keyed, bool converted);

// Called by LoadImage, LoadBackdrop, a target's first draw and the font loader, once there is
// a Screen: image in the Screen's pixel format, its colour key (if any) mapped again from the
// same colour and run-length encoded, so that SDL copies whole runs and skips transparent ones.
// Releases image and returns the copy; returns image itself when there is no Screen or the
// copy cannot be made.
SDL_Surface* ConvertToScreen(SDL_Surface* image);

// Called by the loaders of sheets (the fonts' glyphs, the spark frames): the area of sheet
// as a surface of its own in the same format, keyed like the sheet (run-length encoded), so
// that drawing it is a whole-surface blit. Returns none when it cannot be made.
SDL_Surface* CutPicture(SDL_Surface* sheet, SDL_Rect area);

// True when the surface's pixels are laid out as the Screen's: blits from it copy, never convert.
bool InScreenFormat(const SDL_Surface* surface);

// Called by start-up for the splash and by SwitchBackdrop: loads a full-screen picture into
// Backdrop, converted to the Screen's format. Overwrites the handle without releasing what
// it held: the caller does that first.
void LoadBackdrop(const char* path);

// Releases the held backdrop, if any, then loads path as the new one. Used by every
// handler that changes the picture behind a screen.
void SwitchBackdrop(const char* path);

#endif
