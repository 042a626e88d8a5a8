// The bursts of sparks thrown by a hit, in one fixed pool.
#ifndef GALLERY_GALLERY_PARTICLES_H
#define GALLERY_GALLERY_PARTICLES_H

enum { MAX_PARTICLES = 80 };

struct Particle {
    double x;
    double y;
    double speed;  // moves 2 * speed pixels per update
    double angle;  // whole degrees, 0 right, 90 up the screen
    int life;      // 30 at spawn, -2 per update
    int frame;     // frame of the particle sheet, 0 to 4
};

struct ParticlePoolRecord {
    int count;                          // live particles are particles[0 .. count - 1]
    Particle particles[MAX_PARTICLES];
};

extern ParticlePoolRecord ParticlePool;

// Adds up to number particles at (x, y); two rand() draws for each, even when the pool is full.
// The sparks take their colour from the particle sheet: red, green and blue are not kept.
void SpawnBurst(int x, int y, int red, int green, int blue, int speedScale, int number);
// Called by UpdateGallery once per pass: moves, ages and retires every live particle.
void UpdateParticles();
// Called by DrawPlayfield: blits the frame of every live particle that lies on the screen.
void DrawParticles();

#endif
