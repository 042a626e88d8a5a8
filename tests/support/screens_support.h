// Helpers of the screen, input, font, interference and sound tests: flips counted and
// watched, and which full-screen picture a surface shows.
#ifndef GALLERY_TESTS_SCREENS_SUPPORT_H
#define GALLERY_TESTS_SCREENS_SUPPORT_H

#include <SDL.h>
#include <functional>
#include <string>

// Every SDL_Flip the game makes is counted here, and FlipObserver (when set) looks at the
// Screen just before the flip goes through.
extern int FlipCount;
extern std::function<void()> FlipObserver;

// Which full-screen picture the surface holds: "none" for no surface; "title", "intro",
// "instructions" or "splash" when at least 90 % of its pixels are that picture's (text and
// the interference patch cover the rest); "other" otherwise. Needs the Screen open.
std::string PictureOn(SDL_Surface* surface);

// Raw pixel value at (x, y) of any surface; locks it for the read.
Uint32 PixelAt(SDL_Surface* surface, int x, int y);

// Copies a surface in its own format (no colour key carried over).
SDL_Surface* CopySurface(SDL_Surface* surface);

// First pixel where two same-sized surfaces of one format differ, skipping the rectangle
// skip (w == 0 skips nothing); "" when they agree.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b, SDL_Rect skip = SDL_Rect{0, 0, 0, 0});

#endif
