// Sound effects and their volume; the music is loaded and started by start-up.
#include "media/sound.h"

Mix_Music* Music = NULL;
Mix_Chunk* PopSound = NULL;
Mix_Chunk* MissSound = NULL;
int Volume = 120;

// Called by Fire for each hit and miss. The mixer refuses an empty chunk or a full set of
// channels, and the game goes on without that effect.
void PlaySound(Mix_Chunk* chunk)
{
    Mix_PlayChannelTimed(-1, chunk, 0, -1);
}

// Called by HandleEvents for the volume buttons; the main loop applies Volume each pass.
void StepVolume(int direction)
{
    if (direction == 1) {
        if (Volume <= 110) Volume += 10;
    } else if (direction == 0) {
        if (Volume >= 10) Volume -= 10;
    }
}
