// Pixels for the tests: raw values read and written in any surface format, colours,
// copies and blank surfaces like the screen, and comparisons of two surfaces.
#ifndef GALLERY_TESTS_PIXELS_H
#define GALLERY_TESTS_PIXELS_H

#include <SDL.h>

#include <string>
#include <vector>

// The raw value at (x, y) of a surface of any depth; locks it for the read.
Uint32 PixelAt(SDL_Surface* surface, int x, int y);
// Stores a raw value at (x, y); locks the surface for the write.
void PutPixel(SDL_Surface* surface, int x, int y, Uint32 value);

// The colour of a pixel.
SDL_Color SurfaceColour(SDL_Surface* surface, int x, int y);
SDL_Color ScreenColour(int x, int y);
bool SameColour(SDL_Color a, SDL_Color b);
// The screen's raw value for a colour.
Uint32 ScreenValue(Uint8 r, Uint8 g, Uint8 b);
Uint32 ScreenValue(SDL_Color colour);
// True when the pixel is the surface's colour key, so a blit skips it.
bool IsKeyedOut(SDL_Surface* surface, int x, int y);

// A copy of a surface in its own format, its palette too (no colour key carried over).
SDL_Surface* CopySurface(SDL_Surface* surface);
// A new software surface holding what the screen shows now, in the screen's format.
SDL_Surface* CopyOfScreen();
// A software surface of the screen's size and format, filled with a raw value.
SDL_Surface* BlankLikeScreen(Uint32 fill = 0);

// First pixel where two same-sized surfaces of one format differ, skipping the rectangle
// skip (w == 0 skips nothing); "" when they agree.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect skip = SDL_Rect{0, 0, 0, 0});
// Pixels in area where two surfaces of one format hold different values.
int CountDifferences(SDL_Surface* a, SDL_Surface* b, SDL_Rect area);
// Leftmost column in area where they differ, or -1.
int LeftmostDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect area);

// The surface as 8-bit red, green, blue, row after row: what a reference PNG holds.
std::vector<Uint8> RgbRows(SDL_Surface* surface);

// Saves the screen as a BMP for looking at a failing frame.
void SaveScreen(const std::string& path);

#endif
