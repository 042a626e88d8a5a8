// The page's memory surfaces (browser_surfaces.cpp): SDL's surface calls on the game's own
// memory in place of emscripten's canvases.
#ifndef GALLERY_SYSTEM_BROWSER_SURFACES_H
#define GALLERY_SYSTEM_BROWSER_SURFACES_H

#include <SDL.h>

// Called by DecodePicture: the picture the page preloaded at path (the browser decoded it as
// the page loaded) as a 32-bit surface of bytes R, G, B, A, or none with SDL's error set.
SDL_Surface* LoadPreloadedPicture(const char* path);

#endif
