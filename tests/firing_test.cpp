// A shot: the hit with its burst, take-down, pause and new raise; the miss; and the sixty
// shots of a game fired with real button presses.
#include <gtest/gtest.h>

#include <algorithm>

#include "gallery/firing.h"
#include "gallery/particles.h"
#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "media/images.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "support/game_probes.h"
#include "support/pixels.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

// What the game looked like while it stood still in its pause.
struct PauseView {
    Uint32 ms;
    int raisedSlot;
    int activeTargets;
    int score;
    int particles;
};
std::vector<PauseView> Pauses;

void WatchPause(Uint32 ms)
{
    Pauses.push_back({ms, RaisedSlot, ActiveTargets(), Score, ParticlePool.count});
}

// Raises slot and lets it take the given number of updates, choosing itself again.
void RaiseAndMove(int slot, int updates)
{
    ScriptRandRepeat(slot - 1, updates > 0 ? 2 : 1);
    RaiseRandomTarget();
    for (int update = 0; update < updates; ++update) UpdateGallery();
}

bool SamePicture(SDL_Surface* a, SDL_Surface* b)
{
    if (a->w != b->w || a->h != b->h) return false;
    return CountDifferences(a, b, SDL_Rect{0, 0, (Uint16)a->w, (Uint16)a->h}) == 0;
}

}  // namespace

TEST(Firing, AHitScoresBurstsAtTheRestRowTakesTheTargetDownPausesAndRaisesTheNext)
{
    struct Case {
        int slot;
        int updatesBefore;  // 0: still on its rest row, under the scenery
        int nextSlot;
        int burstX, burstY;
        int nextBurstX, nextBurstY;
    };
    const Case cases[] = {
        {3, 0, 8, 238, 131, 159, 209},
        {5, 20, 5, 158, 163, 158, 163},
        {7, 40, 1, 60, 209, 79, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        RaiseAndMove(c.slot, c.updatesBefore);
        ParticlePool.count = 0;
        RecordedDelays.clear();
        Pauses.clear();
        DelayObserver = WatchPause;
        AimSlot = c.slot;
        Score = 4;
        // Each spark draws its angle, then its speed; then the next target is chosen.
        ScriptRandRepeat(90, 120);
        ScriptRand({c.nextSlot - 1});
        long randBefore = RandCalls;

        Fire();

        DelayObserver = nullptr;
        EXPECT_EQ(Score, 5);
        EXPECT_EQ(RandCalls - randBefore, 121);
        ASSERT_EQ(ParticlePool.count, 60);
        for (int i = 0; i < 60; ++i) {
            const Particle& p = ParticlePool.particles[i];
            ASSERT_EQ(p.x, c.burstX);
            ASSERT_EQ(p.y, c.burstY);
            ASSERT_EQ(p.angle, 90.0);
            ASSERT_EQ(p.speed, 0.09);
        }
        EXPECT_EQ(RecordedDelays, std::vector<Uint32>{100});
        ASSERT_EQ(Pauses.size(), 1u);
        EXPECT_EQ(Pauses[0].raisedSlot, 0);
        EXPECT_EQ(Pauses[0].activeTargets, 0);
        EXPECT_EQ(Pauses[0].score, 5);
        EXPECT_EQ(Pauses[0].particles, 60);

        EXPECT_EQ(RaisedSlot, c.nextSlot);
        EXPECT_EQ(ActiveTargets(), 1);
        EXPECT_EQ(Targets[c.nextSlot]->active, 1);
        EXPECT_EQ(Targets[c.nextSlot]->y, Targets[c.nextSlot]->homeY);
        if (c.nextSlot != c.slot) {
            EXPECT_EQ(Targets[c.slot]->y, Targets[c.slot]->homeY);
        }
        EXPECT_EQ(BurstX, c.nextBurstX);
        EXPECT_EQ(BurstY, c.nextBurstY);
        for (int slot = 1; slot <= 9; ++slot) Targets[slot]->SetActive(0);
    }
}

TEST(Firing, AMissCostsAPointAndChangesNothingElse)
{
    struct Case {
        int aim;
        int otherActive;  // 0: none; else a target still cycling from an earlier raise
        int raised;
    };
    // The last case aims at an active target that was not chosen last.
    const Case cases[] = {{5, 0, 3}, {1, 0, 9}, {2, 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim);
        if (c.otherActive) RaiseAndMove(c.otherActive, 10);
        RaiseAndMove(c.raised, 3);
        int heights[10];
        for (int slot = 1; slot <= 9; ++slot) heights[slot] = Targets[slot]->y;
        int burstX = BurstX, burstY = BurstY;
        ParticlePool.count = 7;
        RecordedDelays.clear();
        long randBefore = RandCalls;
        AimSlot = c.aim;
        Score = 0;

        Fire();

        EXPECT_EQ(Score, -1);
        EXPECT_EQ(RaisedSlot, c.raised);
        EXPECT_EQ(ActiveTargets(), c.otherActive ? 2 : 1);
        for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(Targets[slot]->y, heights[slot]) << slot;
        EXPECT_EQ(BurstX, burstX);
        EXPECT_EQ(BurstY, burstY);
        EXPECT_EQ(ParticlePool.count, 7);
        EXPECT_TRUE(RecordedDelays.empty());
        EXPECT_EQ(RandCalls, randBefore);
        for (int slot = 1; slot <= 9; ++slot) Targets[slot]->SetActive(0);
    }
}

// Sixty presses of X through the real input handling: every rand() answer is the same, so the
// raised slot is always the same one, and the aim is re-centred on slot 5 after every shot.
static void PlaySixtyShots(int randValue, int score, int pauses)
{
    OpenTestGame();
    SDL_Surface* instructions = LoadImage("media/instructions_320.png", false, true);
    ASSERT_NE(instructions, nullptr);
    ScriptRandRepeat(randValue, 10000);
    SetGameState(STATE_TITLE);
    TapButton(BUTTON_START);
    HandleEvents();
    ASSERT_NE(RoomLayer0, nullptr);
    UpdateGallery();
    DrawScreen();
    ASSERT_EQ(GameState, STATE_PLAYING);
    for (int shot = 1; shot <= 60; ++shot) {
        TapButton(BUTTON_X);
        HandleEvents();
        if (shot == 60) break;
        ASSERT_EQ(GameState, STATE_PLAYING) << "shot " << shot;
        ASSERT_EQ(ShotsLeft, 60 - shot);
        UpdateGallery();
        DrawScreen();
    }
    EXPECT_EQ(Score, score);
    EXPECT_EQ(ShotsLeft, 0);
    EXPECT_EQ(GameState, STATE_GAME_OVER);
    EXPECT_EQ(RoomLayer0, nullptr);
    EXPECT_EQ(RoomLayer1, nullptr);
    EXPECT_EQ(RoomLayer2, nullptr);
    EXPECT_EQ(RoomLayer3, nullptr);
    EXPECT_EQ(ParticleSheet, nullptr);
    ASSERT_NE(Backdrop, nullptr);
    EXPECT_TRUE(SamePicture(Backdrop, instructions));
    EXPECT_EQ(std::count(RecordedDelays.begin(), RecordedDelays.end(), 100u), pauses);
    SDL_FreeSurface(instructions);
}

TEST(Firing, SixtyHitsEndTheGameAt60WithThePlayfieldReleasedAndTheBackdropSwitched)
{
    // Slot 5 every time: the centre, where X leaves the aim.
    PlaySixtyShots(4, 60, 60);
    // The last hit still threw its burst and raised a target, which goes on cycling.
    EXPECT_EQ(Targets[5]->active, 1);
    EXPECT_GT(ParticlePool.count, 0);
}

TEST(Firing, SixtyMissesEndTheGameAtMinus60)
{
    PlaySixtyShots(0, -60, 0);
    EXPECT_EQ(Targets[1]->active, 1);
}
