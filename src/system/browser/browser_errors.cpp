// SDL's error text on the page. emscripten's SDL drops what SDL_SetError is told and
// answers every SDL_GetError with the same unknown error; the game's messages name what
// went wrong from it, so the page keeps the text as SDL does.
#include <SDL.h>
#include <stdarg.h>
#include <stdio.h>

static char ErrorText[512] = "";

extern "C" void SDL_SetError(const char* format, ...) __attribute__((format(printf, 1, 2)));

extern "C" void SDL_SetError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(ErrorText, sizeof ErrorText, format, arguments);
    va_end(arguments);
}

extern "C" const char* SDL_GetError()
{
    return ErrorText;
}

extern "C" void SDL_ClearError()
{
    ErrorText[0] = 0;
}
