// The page's pictures and sounds reaching emscripten's SDL.
//
// Its readers are handles into its JavaScript, made only from a file's name or from memory,
// and its decoders read only those: the game's checks read the file through a reader of
// its own over the open file, and the decoders are then given the file's name, which the
// page preloaded (the pictures decoded by the browser as the page loaded).
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "system/browser/browser_surfaces.h"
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
    return LoadPreloadedPicture(path);
}

// emscripten's mixer hands a sound to Web Audio and forgets it: one that will not decode
// stays silent without a word, and music that never loaded throws inside its script when
// played. So each sound is decoded here, awaited, and filed with the mixer's sounds only
// once it has decoded: the mixer's number for it, or 0 with why written into why.
EM_ASYNC_JS(int, DecodeSoundFile, (const char* path, char* why, int room), {
    var name = UTF8ToString(path);
    function Refuse(text) {
        stringToUTF8(text, why, room);
        return 0;
    }
    var bytes;
    try {
        bytes = FS.readFile(name);
    } catch (missing) {
        return Refuse('no ' + name + ' in the page');
    }
    if (!SDL.audioContext) return Refuse('this browser has no Web Audio');
    // Decoded apart from the page's sound, which may wait for a gesture or a device, and
    // given a time to answer within.
    var decoder = new OfflineAudioContext(2, 1, SDL.audioContext.sampleRate);
    var decoded;
    try {
        decoded = await Promise.race([
            decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)),
            new Promise(function (ignored, late) { setTimeout(function () { late({name: 'no answer'}); }, 10000); })
        ]);
    } catch (failure) {
        return Refuse(name + ' will not decode (' + failure.name + ')');
    }
    SDL.audios.push({source: name, webAudio: {decodedBuffer: decoded}});
    return SDL.audios.length - 1;
});

// The mixer's sounds are numbers, which its calls take in place of a chunk or music.
static void* DecodeSound(const char* path)
{
    char why[200];
    int sound = DecodeSoundFile(path, why, sizeof why);
    if (!sound) Mix_SetError("%s", why);
    return (void*)(intptr_t)sound;
}

Mix_Chunk* DecodeEffect(const char* path, SDL_RWops* reader)
{
    SDL_RWclose(reader);
    return (Mix_Chunk*)DecodeSound(path);
}

// Browsers decode no tracker module: the page carries the tune rendered at build time as
// OGG beside the module, and the mixer plays that, looped, through Web Audio.
Mix_Music* DecodeMusic(const char* path, SDL_RWops* reader)
{
    SDL_RWclose(reader);
    std::string tune = path;
    size_t dot = tune.rfind('.');
    if (dot != std::string::npos) tune.replace(dot, std::string::npos, ".ogg");
    return (Mix_Music*)DecodeSound(tune.c_str());
}
