// The page's pictures and sounds reaching emscripten's SDL.
//
// Its readers are handles into its JavaScript, made only from a file's name or from memory,
// and its decoders read only those: the game's checks read the file through a reader of
// its own over the open file, and the decoders are then given the file's name, which the
// page preloaded (the pictures decoded by the browser as the page loaded).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "system/platform.h"

// SDL_RWFromFP's reader: the SDL record first, so that a pointer to it is one to the whole.
struct FileReader {
    SDL_RWops ops;
    FILE* file;
    bool autoclose;
};

static FILE* FileOf(SDL_RWops* context)
{
    return ((FileReader*)context)->file;
}

static long SeekFile(SDL_RWops* context, long offset, int whence)
{
    int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    if (fseek(FileOf(context), offset, from) != 0) return -1;
    return ftell(FileOf(context));
}

static size_t ReadFile(SDL_RWops* context, void* bytes, size_t size, size_t count)
{
    return fread(bytes, size, count, FileOf(context));
}

static size_t WriteFile(SDL_RWops* context, const void* bytes, size_t size, size_t count)
{
    return fwrite(bytes, size, count, FileOf(context));
}

static int CloseFile(SDL_RWops* context)
{
    FileReader* reader = (FileReader*)context;
    int status = reader->autoclose ? fclose(reader->file) : 0;
    free(reader);
    return status;
}

extern "C" SDL_RWops* SDL_RWFromFP(void* file, SDL_bool autoclose)
{
    FileReader* reader = (FileReader*)calloc(1, sizeof(FileReader));
    if (!reader) {
        SDL_SetError("Out of memory");
        return NULL;
    }
    reader->ops.seek = SeekFile;
    reader->ops.read = ReadFile;
    reader->ops.write = WriteFile;
    reader->ops.close = CloseFile;
    reader->file = (FILE*)file;
    reader->autoclose = autoclose == SDL_TRUE;
    return &reader->ops;
}

SDL_Surface* DecodePicture(const char* path, SDL_RWops* reader)
{
    SDL_RWclose(reader);
    return IMG_Load(path);
}

Mix_Chunk* DecodeEffect(const char* path, SDL_RWops* reader)
{
    SDL_RWclose(reader);
    return Mix_LoadWAV(path);
}

// Browsers decode no tracker module: the page carries the tune rendered at build time as
// OGG beside the module, and the mixer plays that, looped, through Web Audio.
Mix_Music* DecodeMusic(const char* path, SDL_RWops* reader)
{
    SDL_RWclose(reader);
    std::string tune = path;
    size_t dot = tune.rfind('.');
    if (dot != std::string::npos) tune.replace(dot, std::string::npos, ".ogg");
    return Mix_LoadMUS(tune.c_str());
}
