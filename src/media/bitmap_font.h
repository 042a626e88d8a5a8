// Bitmap fonts: one image of glyphs from code 33 on, laid out by magenta marker runs in row 0.
#ifndef GALLERY_MEDIA_BITMAP_FONT_H
#define GALLERY_MEDIA_BITMAP_FONT_H

#include <SDL.h>

enum { FONT_MAX_GLYPHS = 255 };

struct Font {
    SDL_Surface* surface;  // the font image, owned, in the format it was loaded in
    Sint32 runEdges[512];  // start and end column of each marker run, two entries a run
    Sint32 lastEdge;       // index of the last entry set, 2 * runs - 1
    // Glyph k's cell (rows 1 to h - 1) as a surface of its own in the Screen's format, keyed,
    // owned; cut when the font is loaded with a Screen open, none otherwise.
    SDL_Surface* glyphs[FONT_MAX_GLYPHS];
};

// The text of every screen, and the larger one of the score line and the name entry.
// Loaded at start-up, never released.
extern Font* TextFont;
extern Font* ScoreFont;

// Called by LoadFont on the locked font image, and by anyone who needs a raw pixel value: the
// value of the pixel at (X, Y) of a locked surface. The row is the caller's to keep inside; a
// column outside stops the game on an assertion, in release builds too. A three-byte pixel
// is mapped again from its channels, so that it compares equal to what SDL_MapRGB gives for
// the same colour on that surface; other depths give the stored value as it is.
Uint32 GetPixel(SDL_Surface* Surface, Sint32 X, Sint32 Y);

// Called by start-up for each of the two fonts, with the image LoadPicture gave (or none):
// measures the marker runs of image and takes ownership of it. Returns no font for no
// image, and for an image that cannot be a font (fewer than two marker runs, so no space
// width) or when the record cannot be allocated; the image is then released.
Font* LoadFont(SDL_Surface* image);

// Called by every screen that writes text, once per line per frame: writes text with font
// onto dest, the pen starting at column x, the glyphs' top at row y.
void DrawText(SDL_Surface* dest, Font* font, int x, int y, const char* text);

#endif
