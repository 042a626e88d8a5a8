// Picture loading with the transparent colour, and the backdrop.
#include "media/images.h"

#include <SDL_image.h>
#include <stdio.h>

#include "system/platform.h"

const SDL_Color ColourKey = {255, 0, 255, 0};

SDL_Surface* Backdrop = NULL;

// Called by the targets' constructors, LoadPlayfield and LoadStaticAnimation.
SDL_Surface* LoadImage(const char* path, bool keyed, bool converted)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return NULL;
    // A palette picture lends its colours to a palette screen; the console's 16-bit screen
    // has none, and before the video mode there is no screen at all.
    if (loaded->format->palette && Screen)
        SDL_SetColors(Screen, loaded->format->palette->colors, 0, loaded->format->palette->ncolors);
    if (keyed)
        SDL_SetColorKey(loaded, SDL_SRCCOLORKEY,
                        SDL_MapRGB(loaded->format, ColourKey.r, ColourKey.g, ColourKey.b));
    if (!converted) return loaded;
    SDL_Surface* display = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return display;
}

// Called by start-up and by every handler that changes the picture behind a screen.
void LoadBackdrop(const char* path)
{
    SDL_Surface* loaded = IMG_Load(path);
    Backdrop = loaded ? SDL_DisplayFormat(loaded) : NULL;
    SDL_FreeSurface(loaded);
}

void SwitchBackdrop(const char* path)
{
    if (Backdrop) SDL_FreeSurface(Backdrop);
    Backdrop = NULL;
    LoadBackdrop(path);
}
