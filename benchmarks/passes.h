// Main-loop passes of the game beside their floor: the four kinds of pass, set up from the
// media files in the source folder.
#ifndef GALLERY_BENCHMARKS_PASSES_H
#define GALLERY_BENCHMARKS_PASSES_H

#include <SDL.h>
#include <vector>

struct Blit {
    SDL_Surface* image;
    SDL_Rect place;
};

// A floor's frame: a list of whole-surface blits.
typedef std::vector<Blit> Frame;

struct PassKind {
    const char* name;
    void (*setState)();
    Frame (*floor)();
    bool setEachPass;  // the targets and sparks put back before each pass, so none turns or dies
    Frame frame;       // the floor's frame, set by SetUpPasses
};

// The playfield with nine targets up and 80 sparks, a typical playing pass with one target
// up, the title, the high-score screen.
enum { PASS_KINDS = 4 };
extern PassKind Passes[PASS_KINDS];

// Opens the screen (SDL's dummy 16-bit screen, or with window a real window of the DISPLAY),
// loads the game's media and the floor's pictures, and checks that each floor's frame leaves
// the screen as the game's pass does; ends the program with a message if anything fails.
void SetUpPasses(bool window);

// One main-loop pass of the game from whatever state it is in.
void GamePass();

// One pass of a floor: its frame drawn, then the flip.
void DrawFrame(const Frame& frame);

#endif
