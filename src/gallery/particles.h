// The sparks thrown by a hit: their fixed pool, their pictures and their drawing.
#ifndef GALLERY_GALLERY_PARTICLES_H
#define GALLERY_GALLERY_PARTICLES_H

#include <SDL.h>

enum { MAX_PARTICLES = 80 };

struct Particle {
    double x;
    double y;
    double speed;  // moves 2 * speed pixels per update
    double angle;  // whole degrees, 0 right, 90 up the screen
    double stepX;  // what each update adds to x and y: set once from angle and speed
    double stepY;
    int life;   // 30 at spawn, -2 per update
    int frame;  // frame of the particle sheet, 0 to 4
};

struct ParticlePoolRecord {
    int count;  // live particles are particles[0 .. count - 1]
    Particle particles[MAX_PARTICLES];
};

extern ParticlePoolRecord ParticlePool;

// The sparks' pictures, alive from a game's start to its end or abandonment; empty otherwise:
// the sheet of five 5x5 frames, and the frames cut apart, keyed like it, so that a spark is a
// whole-surface blit.
extern SDL_Surface* ParticleSheet;
enum { SPARK_FRAMES = 5 };
extern SDL_Surface* SparkFrames[SPARK_FRAMES];

// Called by LoadPlayfield at each game start: loads the sheet and cuts it into SparkFrames.
void LoadSparks();
// Called by LoadSparks (and by tests that draw sparks from a sheet of their own): cuts
// ParticleSheet into SparkFrames, releasing any frames held.
void CutSparkFrames();
// Called by ReleasePlayfield: frees the sheet and its frames. Safe when nothing is loaded.
void ReleaseSparks();

// Adds up to number particles at (x, y); two rand() draws for each, even when the pool is full.
// The sparks take their colour from the particle sheet: red, green and blue are not kept.
void SpawnBurst(int x, int y, int red, int green, int blue, int speedScale, int number);
// Called by SpawnBurst for each spark it adds (and by tests that place sparks of their own):
// sets stepX and stepY from the particle's angle and speed, which never change after.
void SetParticleStep(Particle& particle);
// Called by UpdateGallery once per pass: moves, ages and retires every live particle.
void UpdateParticles();
// Called by DrawPlayfield: blits the frame of every live particle that lies on the screen.
void DrawParticles();

#endif
