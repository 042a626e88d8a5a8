// SDL's cursor calls, which emscripten's SDL lacks.
#include <SDL.h>
#include <emscripten.h>

// The pointer's crosshair: the shared pointer code asks for one through SDL's cursor calls,
// and the page shows its own, over the canvas, while the cursor is on.
extern "C" SDL_Cursor* SDL_CreateCursor(const Uint8*, const Uint8*, int, int, int, int)
{
    static char crosshair;
    return (SDL_Cursor*)&crosshair;
}

extern "C" void SDL_SetCursor(SDL_Cursor*) {}

extern "C" int SDL_ShowCursor(int toggle)
{
    static int shown = 1;
    if (toggle == SDL_ENABLE || toggle == SDL_DISABLE) {
        shown = toggle;
        EM_ASM({ if (Module.showCrosshair) Module.showCrosshair($0); }, shown);
    }
    return shown;
}
