// SDL's error text, which emscripten's SDL forgets.
#include <SDL.h>
#include <stdarg.h>
#include <stdio.h>

// SDL's error text, kept as SDL keeps it: the game's messages name what went wrong from it.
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
