// One playfield pass as the main loop runs it, waits left out: the event queue drained,
// the gallery updated and the frame drawn, with all nine targets up and the spark pool
// full. Beside it, the same frame's blits alone, as the floor the pass cannot go below.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "gallery/particles.h"
#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "media/BitmapFont.h"
#include "media/images.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "system/platform.h"

// Heights partway up each rise, so that no target reaches a turn within a pass.
static const int TargetLift[10] = {0, 10, 20, 30, 12, 24, 36, 8, 16, 40};

static ParticlePoolRecord FullPool;

// All nine up, each rising from its own height.
static void RaiseAllTargets()
{
    for (int slot = 1; slot <= 9; ++slot) {
        Target& target = *Targets[slot];
        target.active = 1;
        target.step = -2;
        target.y = target.homeY - TargetLift[slot];
    }
}

static void RestoreFrameState()
{
    RaiseAllTargets();
    ParticlePool = FullPool;
}

static void SetUpGame()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        exit(1);
    }
    Screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!Screen || chdir(SOURCE_DIR) != 0) {
        fprintf(stderr, "no screen or no source folder\n");
        exit(1);
    }
    // The targets loaded their sprite before main, relative to wherever the program started.
    for (int slot = 1; slot <= 9; ++slot)
        if (!Targets[slot]->image) Targets[slot]->image = LoadImage("media/penga.png", true, false);
    ScoreFont = LoadFont(IMG_Load("media/Fscore.png"));
    LoadPlayfield();
    if (!ScoreFont || !RoomLayer0 || !ParticleSheet || !Targets[1]->image) {
        fprintf(stderr, "media did not load\n");
        exit(1);
    }
    SetGameState(STATE_PLAYING);
    Score = -12;
    ShotsLeft = 37;
    AimSlot = 5;
    // Two hits' worth of sparks, seven passes old: spread out, all alive for the pass.
    srand(1);
    SpawnBurst(Targets[5]->homeX + 25, Targets[5]->homeY - 10, 255, 0, 0, 2, 60);
    SpawnBurst(Targets[3]->homeX + 25, Targets[3]->homeY - 10, 255, 0, 0, 2, 60);
    for (int pass = 0; pass < 7; ++pass) UpdateParticles();
    FullPool = ParticlePool;
    RestoreFrameState();
}

static void PlayfieldPass(benchmark::State& state)
{
    for (auto _ : state) {
        // Nine stores and one copy of the pool: small beside the frame, and kept in the timing
        // rather than paying for pausing the clock.
        RestoreFrameState();
        HandleEvents();
        UpdateGallery();
        DrawScreen();
    }
    if (ParticlePool.count != MAX_PARTICLES) state.SkipWithError("the pool did not stay full");
}
BENCHMARK(PlayfieldPass);

// The blits of the same frame with their rectangles worked out beforehand.
static void PlayfieldBlitsOnly(benchmark::State& state)
{
    RestoreFrameState();
    UpdateGallery();
    SDL_Rect targetPlaces[10];
    for (int slot = 1; slot <= 9; ++slot)
        targetPlaces[slot] = {(Sint16)Targets[slot]->x, (Sint16)Targets[slot]->y, 50, 50};
    SDL_Rect sparkSources[MAX_PARTICLES], sparkPlaces[MAX_PARTICLES];
    int sparks = 0;
    for (int i = 0; i < ParticlePool.count; ++i) {
        const Particle& p = ParticlePool.particles[i];
        int x = (int)p.x, y = (int)p.y;
        if (x < 0 || x > 319 || y < 0 || y > 239) continue;
        sparkSources[sparks] = {(Sint16)(5 * p.frame), 0, 5, 5};
        sparkPlaces[sparks] = {(Sint16)x, (Sint16)y, 5, 5};
        ++sparks;
    }
    SDL_Surface* layers[4] = {RoomLayer0, RoomLayer1, RoomLayer2, RoomLayer3};
    const Sint16 layerTops[4] = {0, 120, 160, 206};
    for (auto _ : state) {
        for (int layer = 0; layer < 4; ++layer) {
            for (int slot = 3 * layer - 2; layer > 0 && slot <= 3 * layer; ++slot) {
                SDL_Rect place = targetPlaces[slot];
                SDL_BlitSurface(Targets[slot]->image, NULL, Screen, &place);
            }
            SDL_Rect place = {0, layerTops[layer], 320, 60};
            SDL_BlitSurface(layers[layer], NULL, Screen, &place);
        }
        for (int i = 0; i < sparks; ++i) {
            SDL_Rect source = sparkSources[i], place = sparkPlaces[i];
            SDL_BlitSurface(ParticleSheet, &source, Screen, &place);
        }
        DrawText(Screen, ScoreFont, 127, 38, "-12/37");
        SDL_Flip(Screen);
    }
}
BENCHMARK(PlayfieldBlitsOnly);

int main(int argc, char** argv)
{
    SetUpGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
