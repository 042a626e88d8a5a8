// What every platform shares: the screen surface and how far start-up has come.
#include "system/menu_hand_off.h"
#include "system/screen.h"

SDL_Surface* Screen = NULL;
int TitleReached = 0;
