// The passes' own waits (10 ms on the title and high-score screens) are not the pass's work:
// the benchmark's SDL_Delay returns at once.
#include <SDL.h>

extern "C" void SDL_Delay(Uint32) {}
