// The nine pop-up targets: their places, the rise and fall, the hand-on of the raise at the
// bottom turn, and the burst position every SetActive leaves behind.
#include <gtest/gtest.h>

#include "gallery/particles.h"
#include "gallery/targets.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "support/game_probes.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

struct SlotPlace {
    int slot;
    int homeX, homeY, topY;
    int burstX, burstY;
};

const SlotPlace Places[] = {
    {1, 54, 141, 91, 79, 131},  {2, 129, 141, 91, 154, 131},  {3, 213, 141, 91, 238, 131},
    {4, 50, 173, 123, 75, 163}, {5, 133, 173, 123, 158, 163}, {6, 228, 173, 123, 253, 163},
    {7, 35, 219, 169, 60, 209}, {8, 134, 219, 169, 159, 209}, {9, 249, 219, 169, 274, 209},
};

// The heights of a top-row target over one full rise and fall, one per update, starting
// with the update that takes the bottom turn; other rows are shifted by their rest row.
const int TopRowCycle[50] = {
    139, 137, 135, 133, 131, 129, 127, 125, 123, 121, 119, 117, 115, 113, 111, 109, 107,
    105, 103, 101, 99,  97,  95,  93,  91,  94,  96,  98,  100, 102, 104, 106, 108, 110,
    112, 114, 116, 118, 120, 122, 124, 126, 128, 130, 132, 134, 136, 138, 140, 142,
};

// Raises slot through the generator, as a game start does.
void RaiseSlot(int slot)
{
    ScriptRand({slot - 1});
    RaiseRandomTarget();
}

}  // namespace

TEST(Targets, NinePlacesAndTheBurstPositionOfEachRaise)
{
    for (const SlotPlace& place : Places) {
        SCOPED_TRACE(place.slot);
        const Target& target = *Targets[place.slot];
        EXPECT_EQ(target.homeX, place.homeX);
        EXPECT_EQ(target.homeY, place.homeY);
        EXPECT_EQ(target.y, place.homeY);
        EXPECT_EQ(target.topY, place.topY);
        EXPECT_EQ(target.active, 0);
        ASSERT_NE(target.image, nullptr);
        EXPECT_EQ(target.image->w, 50);
        EXPECT_EQ(target.image->h, 50);
    }
    for (const SlotPlace& place : Places) {
        SCOPED_TRACE(place.slot);
        RaiseSlot(place.slot);
        EXPECT_EQ(RaisedSlot, place.slot);
        EXPECT_EQ(Targets[place.slot]->active, 1);
        EXPECT_EQ(Targets[place.slot]->y, place.homeY);
        EXPECT_EQ(BurstX, place.burstX);
        EXPECT_EQ(BurstY, place.burstY);
    }
}

TEST(Targets, NothingMovesBeforeTheFirstRaise)
{
    for (int pass = 0; pass < 200; ++pass) UpdateGallery();
    EXPECT_EQ(RaisedSlot, 0);
    EXPECT_EQ(BurstX, 0);
    EXPECT_EQ(BurstY, 0);
    EXPECT_EQ(RandCalls, 0);
    for (const SlotPlace& place : Places) {
        EXPECT_EQ(Targets[place.slot]->active, 0);
        EXPECT_EQ(Targets[place.slot]->y, place.homeY);
    }
}

TEST(Targets, ChosenAgainAtEveryBottomTurnATargetCyclesThroughItsFiftyHeights)
{
    for (const SlotPlace& place : Places) {
        SCOPED_TRACE(place.slot);
        // Each slot runs alone: take down the one before.
        for (int slot = 1; slot <= 9; ++slot) Targets[slot]->SetActive(0);
        ScriptRandRepeat(place.slot - 1, 3);
        long randBefore = RandCalls;
        RaiseRandomTarget();
        for (int update = 0; update < 50; ++update) {
            UpdateGallery();
            ASSERT_EQ(Targets[place.slot]->y, TopRowCycle[update] + place.homeY - 141) << "update " << update + 1;
            ASSERT_EQ(Targets[place.slot]->active, 1);
            ASSERT_EQ(RaisedSlot, place.slot);
            ASSERT_EQ(ActiveTargets(), 1);
        }
        // One draw for the raise, one for the bottom turn; none while it rises and sinks.
        EXPECT_EQ(RandCalls - randBefore, 2);
        UpdateGallery();
        EXPECT_EQ(Targets[place.slot]->y, place.homeY - 2);
        EXPECT_EQ(RandCalls - randBefore, 3);
    }
}

TEST(Targets, ARaiseWhileRisingOrSinkingDropsToTheRestRowAndTurnsAtTheNextUpdate)
{
    struct Case {
        int slot;
        int updatesBefore;
        int stepBefore;
        int next;  // the choice of the bottom turn; never a later slot, which would turn too
    };
    const Case cases[] = {{1, 10, -2, 1}, {5, 24, -2, 2}, {6, 30, 2, 6}, {9, 49, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Target& target = *Targets[c.slot];
        ScriptRandRepeat(c.slot - 1, 2);
        RaiseRandomTarget();
        for (int update = 0; update < c.updatesBefore; ++update) UpdateGallery();
        ASSERT_LT(target.y, target.homeY);
        ASSERT_EQ(target.step, c.stepBefore);

        RaiseSlot(c.slot);
        EXPECT_EQ(target.y, target.homeY);
        EXPECT_EQ(target.active, 1);
        EXPECT_EQ(target.step, c.stepBefore);
        // The burst goes to the rest row, not to the height the target was raised from.
        EXPECT_EQ(BurstX, target.homeX + 25);
        EXPECT_EQ(BurstY, target.homeY - 10);

        long randBefore = RandCalls;
        ScriptRand({c.next - 1});
        UpdateGallery();
        EXPECT_EQ(RandCalls - randBefore, 1);
        EXPECT_EQ(RaisedSlot, c.next);
        EXPECT_EQ(target.step, -2);
        if (c.next == c.slot) {
            EXPECT_EQ(target.active, 1);
            EXPECT_EQ(target.y, target.homeY - 2);
        } else {
            // Taken down on its rest row, then the turn's own step of -2.
            EXPECT_EQ(target.active, 0);
            EXPECT_EQ(target.y, target.homeY - 2);
            EXPECT_EQ(Targets[c.next]->active, 1);
            EXPECT_EQ(Targets[c.next]->y, Targets[c.next]->homeY);
        }
        for (int slot = 1; slot <= 9; ++slot) Targets[slot]->SetActive(0);
    }
}

TEST(Targets, ARaiseHandedToALaterSlotTurnsAgainInTheSamePass)
{
    RaiseSlot(2);
    // 2 hands to 5, which is updated later in the pass and hands to 1, which is not.
    ScriptRand({4, 0});
    UpdateGallery();
    EXPECT_EQ(RandCalls, 3);
    EXPECT_EQ(RaisedSlot, 1);
    EXPECT_EQ(ActiveTargets(), 1);
    EXPECT_EQ(Targets[1]->active, 1);
    EXPECT_EQ(Targets[1]->y, 141);
    // The two that handed the raise on end two pixels above their rest rows, inactive.
    EXPECT_EQ(Targets[2]->y, 139);
    EXPECT_EQ(Targets[5]->y, 171);
    // The last SetActive was slot 1's raise.
    EXPECT_EQ(BurstX, 79);
    EXPECT_EQ(BurstY, 131);
}

TEST(Targets, BurstPositionFollowsTheLastSetActiveWhateverTheHeight)
{
    ScriptRandRepeat(6, 2);
    RaiseRandomTarget();
    for (int update = 0; update < 11; ++update) UpdateGallery();
    EXPECT_EQ(Targets[7]->y, 219 - 22);
    EXPECT_EQ(BurstX, 60);
    EXPECT_EQ(BurstY, 209);

    Targets[2]->SetActive(0);
    EXPECT_EQ(BurstX, 154);
    EXPECT_EQ(BurstY, 131);
    EXPECT_EQ(RaisedSlot, 7);
    EXPECT_EQ(Targets[7]->y, 219 - 22);

    Targets[9]->SetActive(1);
    EXPECT_EQ(BurstX, 274);
    EXPECT_EQ(BurstY, 209);
}

TEST(Targets, TheSecondGameStartsWithTheFirstGamesTargetStillCycling)
{
    OpenTestGame();
    SetGameState(STATE_TITLE);
    auto pass = [] {
        HandleEvents();
        UpdateGallery();
        DrawScreen();
    };
    // First game raises 3 and 3 is chosen again at its bottom turn; six title frames draw for
    // their interference; the second game raises 8.
    ScriptRand({2, 2});
    ScriptRandRepeat(0, 6);
    ScriptRand({7});
    TapButton(BUTTON_START);
    pass();
    ASSERT_EQ(GameState, STATE_PLAYING);
    for (int i = 0; i < 5; ++i) pass();
    TapButton(BUTTON_A);
    pass();
    ASSERT_EQ(GameState, STATE_TITLE);
    for (int i = 0; i < 5; ++i) pass();
    EXPECT_EQ(Targets[3]->active, 1) << "the raise goes on cycling after the game";

    TapButton(BUTTON_START);
    pass();
    ASSERT_EQ(GameState, STATE_PLAYING);
    EXPECT_EQ(ActiveTargets(), 2);
    EXPECT_EQ(Targets[3]->active, 1);
    EXPECT_EQ(Targets[3]->y, 141 - 2 * 12);
    EXPECT_EQ(Targets[8]->active, 1);
    EXPECT_EQ(Targets[8]->y, 219);
    EXPECT_EQ(RaisedSlot, 8);
    EXPECT_EQ(RandCalls, 9);
}
