// Probes into the running game: the targets up, the button that aims at a slot, which
// full-screen picture a surface shows, and the room with a score line written on it.
#ifndef GALLERY_TESTS_GAME_PROBES_H
#define GALLERY_TESTS_GAME_PROBES_H

#include <SDL.h>

#include <string>

// How many of the nine targets are active.
int ActiveTargets();

// The button that aims at slot 1 to 9: the stick's eight directions, the click at the
// centre (and for no slot).
int AimButton(int slot);

// Which full-screen picture the surface holds: "none" for no surface; "title", "intro",
// "instructions" or "splash" when at least 90 % of its pixels are that picture's (text and
// the interference patch cover the rest); "other" otherwise. Needs the Screen open.
std::string PictureOn(SDL_Surface* surface);

// The room picture (RoomLayer0) on a blank surface, with text written by ScoreFont at the
// score line's place when text is given.
SDL_Surface* RoomWithText(const char* text, int x, int y);

#endif
