// The sparks: their spawn values and random draws, the exact double arithmetic of a step,
// their fifteen updates and five frames, retirement in place, and where they are drawn.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>

#include "gallery/particles.h"
#include "gallery/playfield.h"
#include "shell/startup.h"
#include "system/screen.h"
#include "support/pixels.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

Particle Spark(double x, double y, double angle, double speed, int life = 30, int frame = 0)
{
    Particle p;
    memset(&p, 0, sizeof p);
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.speed = speed;
    p.life = life;
    p.frame = frame;
    SetParticleStep(p);
    return p;
}

bool SameParticle(const Particle& a, const Particle& b)
{
    return a.x == b.x && a.y == b.y && a.speed == b.speed && a.angle == b.angle && a.life == b.life &&
           a.frame == b.frame;
}

void SetPool(std::initializer_list<Particle> sparks)
{
    ParticlePool.count = 0;
    for (const Particle& p : sparks) ParticlePool.particles[ParticlePool.count++] = p;
}

// A particle sheet whose five frames are solid colours, each its own, so that the frame
// drawn can be read off the screen.
const Uint8 FrameColours[5][3] = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {250, 250, 0}, {0, 250, 250}};

void UseSolidSheet()
{
    OpenTestScreen();
    ParticleSheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 25, 5, 16, Screen->format->Rmask, Screen->format->Gmask,
                                         Screen->format->Bmask, 0);
    for (int f = 0; f < 5; ++f) {
        SDL_Rect frame = {(Sint16)(5 * f), 0, 5, 5};
        const Uint8* c = FrameColours[f];
        SDL_FillRect(ParticleSheet, &frame, SDL_MapRGB(ParticleSheet->format, c[0], c[1], c[2]));
    }
    CutSparkFrames();
}

void ClearScreen()
{
    SDL_FillRect(Screen, NULL, 0);
}

// The frame whose colour covers the 5x5 square at (x, y), or -1.
int FrameAt(int x, int y)
{
    for (int f = 0; f < 5; ++f) {
        Uint32 value = ScreenValue(FrameColours[f][0], FrameColours[f][1], FrameColours[f][2]);
        bool all = true;
        for (int dy = 0; dy < 5; ++dy)
            for (int dx = 0; dx < 5; ++dx) all = all && PixelAt(Screen, x + dx, y + dy) == value;
        if (all) return f;
    }
    return -1;
}

struct Box {
    int count, left, right, top, bottom;
};

// Where the screen is not black.
Box PaintedBox()
{
    Box box = {0, 999, -1, 999, -1};
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (PixelAt(Screen, x, y) != 0) {
                ++box.count;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

}  // namespace

TEST(Particles, SpawnTakesTwoDrawsPerParticleAndTheSpawnValues)
{
    // 725 % 360 = 5 degrees; 3999 % 2000 = 1999 thousandths.
    ScriptRand({725, 3999, 359, 2000, 0, 1});
    SpawnBurst(-7, 300, 255, 10, 20, 2, 3);
    EXPECT_EQ(RandCalls, 6);
    ASSERT_EQ(ParticlePool.count, 3);
    const Particle& p = ParticlePool.particles[0];
    EXPECT_EQ(p.x, -7.0);
    EXPECT_EQ(p.y, 300.0);
    EXPECT_EQ(p.angle, 5.0);
    EXPECT_EQ(p.speed, 1.999);
    EXPECT_EQ(p.life, 30);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(ParticlePool.particles[1].angle, 359.0);
    EXPECT_EQ(ParticlePool.particles[1].speed, 0.0);
    EXPECT_EQ(ParticlePool.particles[2].speed, 0.001);
}

TEST(Particles, AFullPoolDropsTheParticlesButStillDrawsForThem)
{
    struct Case {
        int already;  // live particles before the burst
        int number;
        int countAfter;
        long draws;
    };
    const Case cases[] = {
        {80, 60, 80, 120}, {60, 60, 80, 120}, {0, 60, 60, 120}, {10, 0, 10, 0}, {10, -5, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.already << " + " << c.number);
        ParticlePool.count = 0;
        ScriptRandRepeat(1, c.already * 2);
        SpawnBurst(1, 1, 1, 1, 1, 2, c.already);
        ParticlePoolRecord before = ParticlePool;
        long drawsBefore = RandCalls;
        // This burst's sparks have angle 7, speed 0.003.
        ScriptRandRepeat(7, 2 * std::max(c.number, 0));
        SpawnBurst(200, 100, 255, 0, 0, 2, c.number);
        EXPECT_EQ(RandCalls - drawsBefore, c.draws);
        ASSERT_EQ(ParticlePool.count, c.countAfter);
        for (int i = 0; i < c.already; ++i)
            ASSERT_TRUE(SameParticle(ParticlePool.particles[i], before.particles[i])) << i;
        for (int i = c.already; i < c.countAfter; ++i) {
            EXPECT_EQ(ParticlePool.particles[i].x, 200.0);
            EXPECT_EQ(ParticlePool.particles[i].angle, 7.0);
        }
    }
}

TEST(Particles, OneStepInDoublePrecisionWithPiAsAFloat)
{
    struct Case {
        double angle;
        double xStep, yStep;  // as the arithmetic gives them, literally
    };
    const Case cases[] = {
        {0, 2.0, 0.0},
        {90, -8.7422780003724825e-08, -1.999999999999998},
        {180, -1.9999999999999925, 1.7484556000744949e-07},
        {37, 0, 0},  // no literal: the formula alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetPool({Spark(0.0, 0.0, c.angle, 1.0)});
        UpdateParticles();
        const Particle& p = ParticlePool.particles[0];

        volatile double factor = 3.1415927410125732421875;
        double r = c.angle * factor;
        double s = 1.0 * cos(r / 180);
        double t = 1.0 * sin(r / -180);
        EXPECT_EQ(p.x, s + s);
        EXPECT_EQ(p.y, t + t);
        if (c.angle == 37) continue;
        EXPECT_EQ(p.x, c.xStep);
        EXPECT_EQ(p.y, c.yStep);
    }
    // The design's rounded figures for the steps straight up and to the left, against what a
    // step gives: pi as a float leaves them a trace off the axis.
    SetPool({Spark(0.0, 0.0, 90, 1.0), Spark(0.0, 0.0, 180, 1.0)});
    UpdateParticles();
    EXPECT_NEAR(ParticlePool.particles[0].x, -8.7e-8, 0.05e-8);
    EXPECT_NEAR(ParticlePool.particles[1].y, 1.7e-7, 0.05e-7);

    // The sum runs onto the old position, in that order.
    SetPool({Spark(100.25, 50.5, 37, 1.5)});
    UpdateParticles();
    double r = 37 * 3.1415927410125732421875;
    double s = 1.5 * cos(r / 180), t = 1.5 * sin(r / -180);
    EXPECT_EQ(ParticlePool.particles[0].x, 100.25 + (s + s));
    EXPECT_EQ(ParticlePool.particles[0].y, 50.5 + (t + t));
}

TEST(Particles, FifteenUpdatesAndTheFramesDrawnBetweenThem)
{
    UseSolidSheet();
    // Angle 0, speed 0: it stays where it was born.
    ScriptRand({0, 0});
    SpawnBurst(100, 100, 255, 0, 0, 2, 1);
    std::vector<int> drawn;
    std::vector<int> lives;
    for (int update = 1; update <= 20 && ParticlePool.count > 0; ++update) {
        UpdateParticles();
        if (ParticlePool.count == 0) {
            EXPECT_EQ(update, 15);
            break;
        }
        lives.push_back(ParticlePool.particles[0].life);
        ClearScreen();
        DrawParticles();
        drawn.push_back(FrameAt(100, 100));
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
    EXPECT_EQ(lives, (std::vector<int>{28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2}));
    EXPECT_EQ(ParticlePool.count, 0);
    ReleasePlayfield();
}

TEST(Particles, ARetiredParticleTakesTheLastOneInItsPlaceAndEachIsUpdatedOnce)
{
    // Angle 0, speed 1: each update adds exactly 2 to x. Life 2 retires at this update.
    SetPool({Spark(10, 0, 0, 1, 2, 4), Spark(20, 0, 0, 1, 10, 3), Spark(30, 0, 0, 1, 2, 4), Spark(40, 0, 0, 1, 2, 4),
             Spark(50, 0, 0, 1, 20, 1)});
    UpdateParticles();
    // 10 leaves and 50 moves in, updated there; 30 leaves and 40 moves in and leaves too.
    ASSERT_EQ(ParticlePool.count, 2);
    EXPECT_EQ(ParticlePool.particles[0].x, 52.0);
    EXPECT_EQ(ParticlePool.particles[0].life, 18);
    EXPECT_EQ(ParticlePool.particles[1].x, 22.0);
    EXPECT_EQ(ParticlePool.particles[1].life, 8);

    // Retiring the last one touches nothing else.
    SetPool({Spark(10, 0, 0, 1, 10, 3), Spark(20, 0, 0, 1, 20, 1), Spark(30, 0, 0, 1, 2, 4)});
    UpdateParticles();
    ASSERT_EQ(ParticlePool.count, 2);
    EXPECT_EQ(ParticlePool.particles[0].x, 12.0);
    EXPECT_EQ(ParticlePool.particles[1].x, 22.0);

    // A full burst is gone after fifteen passes.
    SetPool({});
    SpawnBurst(160, 120, 255, 0, 0, 2, 60);
    for (int pass = 0; pass < 14; ++pass) UpdateParticles();
    EXPECT_EQ(ParticlePool.count, 60);
    UpdateParticles();
    EXPECT_EQ(ParticlePool.count, 0);
}

TEST(Particles, DrawnWhereTheTruncatedPositionLiesOnTheScreenAndClippedRightAndBelow)
{
    UseSolidSheet();
    struct Case {
        double x, y;
        int count, left, right, top, bottom;  // count 0: nothing drawn
    };
    const Case cases[] = {
        {-0.5, 100, 25, 0, 4, 100, 104},     {-1.0, 100, 0, 0, 0, 0, 0},
        {319.9, 100, 5, 319, 319, 100, 104}, {317.0, 100, 15, 317, 319, 100, 104},
        {320.0, 100, 0, 0, 0, 0, 0},         {50, -0.99, 25, 50, 54, 0, 4},
        {50, -1.0, 0, 0, 0, 0, 0},           {50, 239.9, 5, 50, 54, 239, 239},
        {50, 240.0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SetPool({Spark(c.x, c.y, 0, 0)});
        ClearScreen();
        DrawParticles();
        Box box = PaintedBox();
        EXPECT_EQ(box.count, c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.right, c.right);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.bottom, c.bottom);
    }
    ReleasePlayfield();
}
