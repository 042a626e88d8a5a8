// The page's pictures and sounds reaching emscripten's SDL.
//
// Its decoders read only its own readers, made from a file's name or from memory: the game's
// checks read the file through SDL_RWFromFP's reader over the open file (stand_in_readers.cpp),
// and the decoders are then given the file's name, which the page preloaded (the pictures
// decoded by the browser as the page loaded).
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "system/audio.h"
#include "system/picture_decoding.h"

// The picture the page preloaded (decoded by the browser) at path: its size, or 0 when
// the page has none by that name.
EM_JS(int, PreloadedPictureSize, (const char* path), {
    var name = UTF8ToString(path);
    var picture = Module.preloadedImages && Module.preloadedImages[name.charAt(0) == '/' ? name : '/' + name];
    return picture ? picture.width * 65536 + picture.height : 0;
});

// Its pixels, bytes R, G, B, A, into pixels; read once, as it is loaded, through a canvas
// of the game's own made for reading.
EM_JS(void, CopyPreloadedPicture, (const char* path, Uint8* pixels), {
    var name = UTF8ToString(path);
    var picture = Module.preloadedImages[name.charAt(0) == '/' ? name : '/' + name];
    if (!Module.pictureReader) {
        Module.pictureReader = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
    }
    var reader = Module.pictureReader;
    reader.canvas.width = picture.width;
    reader.canvas.height = picture.height;
    reader.drawImage(picture, 0, 0);
    HEAPU8.set(reader.getImageData(0, 0, picture.width, picture.height).data, pixels);
});

// The picture as the page preloaded it, 32-bit, bytes R, G, B, A.
SDL_Surface* DecodePicture(const char* path, SDL_RWops* reader)
{
    SDL_RWclose(reader);
    int size = PreloadedPictureSize(path);
    if (!size) {
        SDL_SetError("%s was not preloaded by the page", path);
        return NULL;
    }
    // The browser gives every picture an alpha byte, opaque for the game's RGB pictures.
    SDL_Surface* picture =
        SDL_CreateRGBSurface(0, size / 65536, size % 65536, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (picture) CopyPreloadedPicture(path, (Uint8*)picture->pixels);
    return picture;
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

// A sound the page is still fetching (Module.comingSounds, loader.js: its bytes' promise by
// its path) is filed with the mixer at once, undecoded: emscripten's mixer then holds a play
// of it until it has decoded, and plays it then. One that fails leaves the game silent, and
// the page says so as the game would have ("Playing without" the module, and why). The
// mixer's number for it, or 0 when the page is fetching no such sound.
// clang-format off
EM_JS(int, FileComingSound, (const char* path, const char* module), {
    var name = UTF8ToString(path);
    var coming = Module.comingSounds && Module.comingSounds[name.charAt(0) == '/' ? name.slice(1) : name];
    if (!coming || !SDL.audioContext) return 0;
    var sound = {source: name, webAudio: {onDecodeComplete: []}};
    var without = 'Playing without ' + UTF8ToString(module) + ': ';
    coming.then(function (bytes) {
        var decoder = new OfflineAudioContext(2, 1, SDL.audioContext.sampleRate);
        return decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
            .catch(function (failure) { throw name + ' will not decode (' + failure.name + ')'; });
    }).then(function (decoded) {
        sound.webAudio.decodedBuffer = decoded;
        var waiting = sound.webAudio.onDecodeComplete;
        sound.webAudio.onDecodeComplete = [];
        waiting.forEach(function (play) { play(); });
    }).catch(function (why) {
        if (Module.addNote) Module.addNote(without + why);
    });
    SDL.audios.push(sound);
    return SDL.audios.length - 1;
});
// clang-format on

// Browsers decode no tracker module: the page carries the tune rendered at build time as
// OGG beside the module, and the mixer plays that, looped, through Web Audio. The page
// fetches it once the game has started.
Mix_Music* DecodeMusic(const char* path, SDL_RWops* reader)
{
    SDL_RWclose(reader);
    std::string tune = path;
    size_t dot = tune.rfind('.');
    if (dot != std::string::npos) tune.replace(dot, std::string::npos, ".ogg");
    if (int coming = FileComingSound(tune.c_str(), path)) return (Mix_Music*)(intptr_t)coming;
    return (Mix_Music*)DecodeSound(tune.c_str());
}
