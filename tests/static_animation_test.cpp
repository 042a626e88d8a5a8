// The interference patch: its 200-step cycle under a scripted generator, the frame it draws
// with magenta left out, and one cycle shared by all menu screens.
#include <gtest/gtest.h>

#include <string>

#include "media/images.h"
#include "media/static_animation.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "system/screen.h"
#include "support/pixels.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

// The frame each step should draw, given the number the generator answered (or -1 when the
// step takes none).
static int FrameOfStep(int step, int r, int previous)
{
    if (step <= 80) return r % 2 == 0 ? 1 : 0;
    if (step <= 140) return r % 3 + 1;
    if (step == 141) return 2;
    if (step == 200) return 0;
    return previous;
}

TEST(StaticAnimation, TwoCyclesOf200StepsUnderAScriptedGenerator)
{
    OpenTestGame();
    StaticTick = StaticFrame = 0;  // as at start-up
    int frame = 0;
    for (int n = 1; n <= 400; ++n) {
        int step = (n - 1) % 200 + 1;
        SCOPED_TRACE("step " + std::to_string(step) + " of cycle " + std::to_string((n - 1) / 200 + 1));
        // Even and odd values, large ones included, and every remainder of 3.
        long long spread = (long long)n * 7919 + (n % 3 ? 2147480000LL : 0);
        int r = step <= 140 ? (int)(spread % 2147483647) : -1;
        if (r >= 0) ScriptRand({r});
        long calls = RandCalls;
        DrawStaticAnimation();
        EXPECT_EQ(r >= 0 ? 1 : 0, RandCalls - calls);
        frame = FrameOfStep(step, r, frame);
        ASSERT_EQ(frame, StaticFrame);
        ASSERT_EQ(step == 200 ? 0 : step, StaticTick);
    }
}

// The visible part of the frame (rows 0 to 43) lands at (115, 196); the strip's magenta shows
// the screen behind.
static std::string FrameCheck(int frame)
{
    Uint32 key = StaticStrip->format->colorkey;
    Uint32 green = SDL_MapRGB(Screen->format, 0, 200, 0);
    int keyed = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 94; ++x) {
            Uint32 source = PixelAt(StaticStrip, 94 * frame + x, y);
            Uint32 shown = PixelAt(Screen, 115 + x, 196 + y);
            keyed += source == key;
            if (shown != (source == key ? green : source))
                return "differs at (" + std::to_string(115 + x) + ", " + std::to_string(196 + y) + ")";
        }
    if (keyed == 0) return "the strip has no magenta in this frame";
    for (SDL_Rect outside : {SDL_Rect{114, 196, 0, 0}, SDL_Rect{115, 195, 0, 0}, SDL_Rect{209, 239, 0, 0}})
        if (PixelAt(Screen, outside.x, outside.y) != green) return "drawn outside the patch";
    return "";
}

TEST(StaticAnimation, DrawsTheChosenFrameWithMagentaTransparent)
{
    struct Case {
        int r;  // the generator's answer at this step; -1 none
        int frame;
    } const steps[] = {{1, 0}, {6, 1}};  // steps 1 and 2
    OpenTestGame();
    StaticTick = StaticFrame = 0;  // as at start-up
    ASSERT_TRUE(StaticStrip->flags & SDL_SRCCOLORKEY);
    ASSERT_EQ(SDL_MapRGB(StaticStrip->format, 255, 0, 255), StaticStrip->format->colorkey);
    auto drawStep = [](int r) {
        SDL_FillRect(Screen, NULL, SDL_MapRGB(Screen->format, 0, 200, 0));
        if (r >= 0) ScriptRand({r});
        DrawStaticAnimation();
    };
    for (const Case& c : steps) {
        drawStep(c.r);
        EXPECT_EQ("", FrameCheck(c.frame)) << "frame " << c.frame;
    }
    ScriptRandRepeat(0, 78);
    for (int step = 3; step <= 80; ++step) DrawStaticAnimation();
    drawStep(1);  // step 81: 1 % 3 + 1
    EXPECT_EQ("", FrameCheck(2));
    drawStep(5);  // step 82
    EXPECT_EQ("", FrameCheck(3));
}

TEST(StaticAnimation, OneCycleGoesOnAcrossMenuScreens)
{
    OpenTestGame();
    StaticTick = StaticFrame = 0;  // as at start-up
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
    for (int pass = 0; pass < 100; ++pass) DrawScreen();
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_INSTRUCTIONS);
    for (int pass = 0; pass < 41; ++pass) DrawScreen();
    EXPECT_EQ(141, StaticTick);
    EXPECT_EQ(2, StaticFrame);
    SetGameState(STATE_SCORE_RESULT);
    long calls = RandCalls;
    for (int pass = 0; pass < 59; ++pass) DrawScreen();
    EXPECT_EQ(0, StaticTick) << "step 200 closed the cycle";
    EXPECT_EQ(0, StaticFrame);
    EXPECT_EQ(calls, RandCalls);
}
