// Pixel probes for the playfield tests: whole-surface copies in the screen's format, raw
// pixel comparisons, and the room with a score line written on it by the font module.
#ifndef GALLERY_TESTS_GALLERY_PROBES_H
#define GALLERY_TESTS_GALLERY_PROBES_H

#include <SDL.h>

// A new software surface holding what the screen shows now, in the screen's format.
SDL_Surface* CopyOfScreen();
// A blank 320x240 software surface in the screen's format.
SDL_Surface* BlankLikeScreen();

// The raw pixel value at (x, y); the surface is locked for the read.
Uint32 RawPixel(SDL_Surface* surface, int x, int y);
// The screen's raw value for colour (r, g, b).
Uint32 ScreenValue(Uint8 r, Uint8 g, Uint8 b);
// True when the pixel of a surface (any format) is its colour key, so a blit skips it.
bool IsKeyedOut(SDL_Surface* surface, int x, int y);

// Pixels in area where two surfaces of the screen's format hold different values.
int CountDifferences(SDL_Surface* a, SDL_Surface* b, SDL_Rect area);
// Leftmost column in area where they differ, or -1.
int LeftmostDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect area);

// The room picture (RoomLayer0) on a blank surface, with text written by ScoreFont at the
// score line's place when text is given.
SDL_Surface* RoomWithText(const char* text, int x, int y);

#endif
