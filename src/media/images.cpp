// Picture loading with the transparent colour, and the backdrop.
#include "media/images.h"

#include <stdio.h>

#include "media/picture_file.h"
#include "system/picture_decoding.h"
#include "system/screen.h"

const SDL_Color ColourKey = {255, 0, 255, 0};

SDL_Surface* Backdrop = NULL;

SDL_Surface* LoadImage(const char* path, bool keyed, bool converted)
{
    SDL_Surface* loaded = LoadPicture(path);
    if (!loaded) return NULL;
    // A palette picture lends its colours to a palette screen; the console's 16-bit screen
    // has none, and before the video mode there is no screen at all.
    if (loaded->format->palette && Screen)
        SDL_SetColors(Screen, loaded->format->palette->colors, 0, loaded->format->palette->ncolors);
    if (keyed)
        SDL_SetColorKey(loaded, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                        SDL_MapRGB(loaded->format, ColourKey.r, ColourKey.g, ColourKey.b));
    return converted ? ConvertToScreen(loaded) : loaded;
}

SDL_Surface* ConvertToScreen(SDL_Surface* image)
{
    if (!image || !Screen) return image;
    // The Screen's format rather than SDL_DisplayFormat's: on a desktop the window may be of
    // another depth than the Screen the game draws on.
    SDL_Surface* converted = SDL_ConvertSurface(image, Screen->format, SDL_SWSURFACE);
    if (!converted) return image;
    if (image->flags & SDL_SRCCOLORKEY) {
        Uint8 red, green, blue;
        SDL_GetRGB(ColourKeyOf(image), image->format, &red, &green, &blue);
        SDL_SetColorKey(converted, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(converted->format, red, green, blue));
    }
    SDL_FreeSurface(image);
    return converted;
}

SDL_Surface* CutPicture(SDL_Surface* sheet, SDL_Rect area)
{
    if (!sheet) return NULL;
    SDL_PixelFormat* f = sheet->format;
    SDL_Surface* piece =
        SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!piece) return NULL;
    if (f->palette) SDL_SetColors(piece, f->palette->colors, 0, f->palette->ncolors);
    // Copied whole, the key colour's pixels included; the key goes on the piece afterwards.
    Uint32 keyFlags = sheet->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK);
    Uint32 key = ColourKeyOf(sheet);
    SDL_SetColorKey(sheet, 0, 0);
    SDL_BlitSurface(sheet, &area, piece, NULL);
    if (keyFlags) {
        SDL_SetColorKey(sheet, keyFlags, key);
        SDL_SetColorKey(piece, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    }
    return piece;
}

bool InScreenFormat(const SDL_Surface* surface)
{
    const SDL_PixelFormat* mine = surface->format;
    const SDL_PixelFormat* screen = Screen->format;
    return mine->BitsPerPixel == screen->BitsPerPixel && mine->Rmask == screen->Rmask && mine->Gmask == screen->Gmask &&
           mine->Bmask == screen->Bmask;
}

void LoadBackdrop(const char* path)
{
    Backdrop = ConvertToScreen(LoadPicture(path));
}

void SwitchBackdrop(const char* path)
{
    if (Backdrop) SDL_FreeSurface(Backdrop);
    Backdrop = NULL;
    LoadBackdrop(path);
}
