// The music, the two effects and the effect volume.
#ifndef GALLERY_MEDIA_SOUND_H
#define GALLERY_MEDIA_SOUND_H

#include <SDL_mixer.h>

// Loaded once at start-up and never released; empty when a file failed to load.
extern Mix_Music* Music;
extern Mix_Chunk* PopSound;
extern Mix_Chunk* MissSound;

// Effect volume, 0 to 120 in steps of 10; every channel gets it at the start of each pass.
extern int Volume;

// Called by InitSystem once the audio device is open: load the music module and an effect,
// checked before the mixer sees them: the music must be a MOD module (handed to the mixer as
// one), an effect a plain PCM WAV file. A file that is not one is a missing sound, silent,
// with one line on standard error naming it and what is wrong (a file that is not there at
// all says nothing); no music or chunk is returned for it.
Mix_Music* LoadMusic(const char* path);
Mix_Chunk* LoadEffect(const char* path);

// Called by Fire for each hit and miss: plays chunk once on the first free channel; an empty
// chunk or no free channel plays nothing, and the game goes on without that effect.
void PlaySound(Mix_Chunk* chunk);

// Called by HandleEvents for the volume buttons: direction 1 raises Volume by 10 up to 120,
// 0 lowers it by 10 down to 0; others do nothing. The main loop applies Volume each pass.
void StepVolume(int direction);

#endif
