// Sound effects and their volume, and the loading of the music and the effects.
//
// The mixer's decoders trust what a file claims: a WAV with a sample rate of 1 or no channels,
// or a WAV saved under the module's name, crashes inside the libraries. So each file is
// checked for what the game plays before the mixer sees it, and anything else is a missing
// sound: silent, with one line naming the file and what is wrong with it.
#include "media/sound.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "media/media_file.h"
#include "system/audio.h"

Mix_Music* Music = NULL;
Mix_Chunk* PopSound = NULL;
Mix_Chunk* MissSound = NULL;
int Volume = 120;

// Where a MOD module carries the signature of its four-channel, 31-sample kind.
static const long MOD_SIGNATURE_AT = 1080;

// The game goes on without the sound at path; a file that is simply not there is silent, as
// a missing sound always was, and anything else in its place is named.
static void ReportUnplayable(const char* path, const char* why)
{
    struct stat status;
    if (lstat(path, &status) != 0) return;
    fprintf(stderr, "Playing without %s: %s\n", path, PrintableText(why).c_str());
}

// The sound file at path opened, or none, reported.
static SDL_RWops* OpenSound(const char* path)
{
    SDL_RWops* reader = OpenMediaFile(path);
    if (!reader) ReportUnplayable(path, SDL_GetError());
    return reader;
}

static Uint32 LittleEndian(const Uint8* bytes, int size)
{
    Uint32 value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// Walks the chunks of a RIFF/WAVE file up to its sound data: plain PCM, one or two channels,
// 8 or 16 bits, 8000 to 48000 samples a second, the data within the file. Writes what is
// wrong into why otherwise.
static bool IsPlayableWave(SDL_RWops* reader, char (&why)[100])
{
    long size = SDL_RWseek(reader, 0, RW_SEEK_END);
    SDL_RWseek(reader, 0, RW_SEEK_SET);
    Uint8 riff[12];
    if (size < 12 || SDL_RWread(reader, riff, sizeof riff, 1) != 1 || memcmp(riff, "RIFF", 4) != 0 ||
        memcmp(riff + 8, "WAVE", 4) != 0) {
        snprintf(why, sizeof why, "not a RIFF/WAVE file");
        return false;
    }
    bool haveFormat = false;
    for (long at = 12;;) {
        Uint8 head[8];
        if (at + 8 > size || SDL_RWseek(reader, at, RW_SEEK_SET) != at ||
            SDL_RWread(reader, head, sizeof head, 1) != 1) {
            snprintf(why, sizeof why, "no sound data");
            return false;
        }
        Uint32 length = LittleEndian(head + 4, 4);
        if (length > (Uint32)(size - at - 8)) {
            snprintf(why, sizeof why, "its %s chunk runs past the end of the file",
                     PrintableText((const char*)head, 4).c_str());
            return false;
        }
        if (memcmp(head, "fmt ", 4) == 0) {
            Uint8 format[16];
            if (length < sizeof format || SDL_RWread(reader, format, sizeof format, 1) != 1) {
                snprintf(why, sizeof why, "its format chunk is too short");
                return false;
            }
            Uint32 tag = LittleEndian(format, 2), channels = LittleEndian(format + 2, 2);
            Uint32 rate = LittleEndian(format + 4, 4), bits = LittleEndian(format + 14, 2);
            if (tag != 1) {
                snprintf(why, sizeof why, "not plain PCM (format %lu)", (unsigned long)tag);
                return false;
            }
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 8000 || rate > 48000) {
                snprintf(why, sizeof why,
                         "%lu channels of %lu bits at %lu Hz, not 1-2 of 8 or 16 bits at 8000-48000 Hz",
                         (unsigned long)channels, (unsigned long)bits, (unsigned long)rate);
                return false;
            }
            haveFormat = true;
        }
        if (memcmp(head, "data", 4) == 0) {
            if (haveFormat) return true;
            snprintf(why, sizeof why, "sound data before its format");
            return false;
        }
        at += 8 + (long)length + (long)(length & 1);
    }
}

Mix_Chunk* LoadEffect(const char* path)
{
    SDL_RWops* reader = OpenSound(path);
    if (!reader) return NULL;
    char why[100];
    if (!IsPlayableWave(reader, why)) {
        SDL_RWclose(reader);
        ReportUnplayable(path, why);
        return NULL;
    }
    SDL_RWseek(reader, 0, RW_SEEK_SET);
    Mix_Chunk* chunk = DecodeEffect(path, reader);
    if (!chunk) ReportUnplayable(path, Mix_GetError());
    return chunk;
}

// Only a MOD module reaches the mixer, and as a MOD: the mixer otherwise picks its decoder
// from the content.
Mix_Music* LoadMusic(const char* path)
{
    SDL_RWops* reader = OpenSound(path);
    if (!reader) return NULL;
    char signature[4];
    if (SDL_RWseek(reader, MOD_SIGNATURE_AT, RW_SEEK_SET) != MOD_SIGNATURE_AT ||
        SDL_RWread(reader, signature, sizeof signature, 1) != 1 || memcmp(signature, "M.K.", 4) != 0) {
        SDL_RWclose(reader);
        ReportUnplayable(path, "not a MOD module (no \"M.K.\" at byte 1080)");
        return NULL;
    }
    SDL_RWseek(reader, 0, RW_SEEK_SET);
    Mix_Music* music = DecodeMusic(path, reader);
    if (!music) ReportUnplayable(path, Mix_GetError());
    return music;
}

// The mixer itself refuses an empty chunk or a full set of channels.
void PlaySound(Mix_Chunk* chunk)
{
    Mix_PlayChannelTimed(-1, chunk, 0, -1);
}

void StepVolume(int direction)
{
    if (direction == 1) {
        if (Volume <= 110) Volume += 10;
    } else if (direction == 0) {
        if (Volume >= 10) Volume -= 10;
    }
}
