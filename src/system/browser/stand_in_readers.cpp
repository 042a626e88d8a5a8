// SDL_RWFromFP, which emscripten's SDL lacks.
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

// emscripten's readers are handles into its JavaScript, made only from a file's name or from
// memory: SDL_RWFromFP's reader is the game's own, over the open file, so that the media
// checks can read it. The SDL record first, so that a pointer to it is one to the whole.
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
