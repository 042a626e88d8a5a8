// What every platform shares: the screen surface and how far start-up has come.
#include "system/platform.h"

SDL_Surface* Screen = NULL;
int TitleReached = 0;
