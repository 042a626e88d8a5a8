// The sparks of a hit: a fixed pool of 80, each living 15 updates and five frames.
#include "gallery/particles.h"

#include <math.h>
#include <stdlib.h>

#include "media/images.h"
#include "system/screen.h"

ParticlePoolRecord ParticlePool;
SDL_Surface* ParticleSheet = NULL;
SDL_Surface* SparkFrames[SPARK_FRAMES] = {NULL, NULL, NULL, NULL, NULL};

// Pi as the console's single-precision constant gave it, used in double precision: the
// motion of every spark depends on this exact value.
static const double SINGLE_PRECISION_PI = 3.1415927410125732421875;

static void ReleaseSparkFrames()
{
    for (SDL_Surface*& frame : SparkFrames) {
        SDL_FreeSurface(frame);
        frame = NULL;
    }
}

void CutSparkFrames()
{
    ReleaseSparkFrames();
    for (int frame = 0; frame < SPARK_FRAMES; ++frame) {
        SDL_Rect area = {(Sint16)(5 * frame), 0, 5, 5};
        SparkFrames[frame] = CutPicture(ParticleSheet, area);
    }
}

void LoadSparks()
{
    ReleaseSparks();
    ParticleSheet = LoadImage("media/dropa.png", true, true);
    CutSparkFrames();
}

void ReleaseSparks()
{
    SDL_FreeSurface(ParticleSheet);
    ParticleSheet = NULL;
    ReleaseSparkFrames();
}

// The console's game worked the step out at every update; the same doubles once at spawn
// spare a CPU without floating point a sine and a cosine per spark and pass.
void SetParticleStep(Particle& particle)
{
    double r = particle.angle * SINGLE_PRECISION_PI;
    double s = particle.speed * cos(r / 180.0);
    particle.stepX = s + s;
    double t = particle.speed * sin(r / -180.0);
    particle.stepY = t + t;
}

// Called by Fire for a hit.
void SpawnBurst(int x, int y, int, int, int, int speedScale, int number)
{
    if (number <= 0) return;
    double startX = (double)x;
    double startY = (double)y;
    for (int n = 0; n < number; ++n) {
        double angle = (double)(rand() % 360);
        double speed = (double)(rand() % (speedScale * 1000)) / 1000.0;
        if (ParticlePool.count >= MAX_PARTICLES) continue;
        Particle& particle = ParticlePool.particles[ParticlePool.count];
        particle.x = startX;
        particle.y = startY;
        particle.speed = speed;
        particle.angle = angle;
        SetParticleStep(particle);
        particle.life = 30;
        particle.frame = 0;
        ParticlePool.count += 1;
    }
}

void UpdateParticles()
{
    int i = 0;
    while (i < ParticlePool.count) {
        Particle& particle = ParticlePool.particles[i];
        particle.x = particle.x + particle.stepX;
        particle.y = particle.y + particle.stepY;
        particle.life -= 2;
        if (particle.life % 6 == 0) particle.frame += 1;
        if (particle.frame == 5 || particle.life == 0) {
            // The last live spark fills the hole and is updated at this same index.
            ParticlePool.particles[i] = ParticlePool.particles[ParticlePool.count - 1];
            ParticlePool.count -= 1;
            continue;
        }
        ++i;
    }
}

void DrawParticles()
{
    for (int i = 0; i < ParticlePool.count; ++i) {
        const Particle& particle = ParticlePool.particles[i];
        // Truncated toward zero: a spark just left of the screen lands on column 0.
        int sx = (int)particle.x;
        int sy = (int)particle.y;
        // Left of or above the screen the whole spark is skipped; right and below, SDL clips it.
        if (sx < 0 || sx > 319 || sy < 0 || sy > 239) continue;
        SDL_Rect destination = {(Sint16)sx, (Sint16)sy, 5, 5};
        SDL_BlitSurface(SparkFrames[particle.frame], NULL, Screen, &destination);
    }
}
