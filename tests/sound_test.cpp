// The effect volume and its steps, the volume the main loop hands to the mixer each pass,
// and effects on free channels, with the mixer open on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <vector>

#include "system/buttons.h"
#include "system/controls.h"
#include "media/images.h"
#include "media/sound.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/test_support.h"

TEST(Sound, VolumeStepsByTenBetween0And120)
{
    struct Step {
        int direction, volume;
    };
    std::vector<Step> steps = {{1, 120}};  // up at the start value
    for (int volume = 110; volume >= 0; volume -= 10) steps.push_back({0, volume});
    steps.push_back({0, 0});  // a thirteenth down
    steps.push_back({1, 10});
    steps.push_back({2, 10});
    steps.push_back({-1, 10});
    ASSERT_EQ(120, Volume);
    for (const Step& s : steps) {
        StepVolume(s.direction);
        EXPECT_EQ(s.volume, Volume) << "after direction " << s.direction;
    }
    for (int up = 0; up < 20; ++up) StepVolume(1);
    EXPECT_EQ(120, Volume) << "never 128";
}

class MixerTest : public testing::Test {
protected:
    void SetUp() override
    {
        OpenTestGame();
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO));
        ASSERT_EQ(0, Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128)) << Mix_GetError();
    }
    void TearDown() override { Mix_CloseAudio(); }
};

TEST_F(MixerTest, EachPassHandsTheVolumeToEveryChannelBeforeTheButtonsAreRead)
{
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Volume = 70;
    MainLoopPass();
    for (int channel = 0; channel < 8; ++channel) EXPECT_EQ(70, Mix_Volume(channel, -1)) << channel;
    PushButton(BUTTON_VOL_DOWN);
    MainLoopPass();
    EXPECT_EQ(60, Volume);
    EXPECT_EQ(70, Mix_Volume(-1, -1)) << "the step takes effect on the next pass";
    MainLoopPass();
    EXPECT_EQ(60, Mix_Volume(-1, -1));
}

TEST_F(MixerTest, EffectsTakeTheFirstFreeChannels)
{
    Mix_Chunk* pop = Mix_LoadWAV_RW(SDL_RWFromFile("media/audio/pop.wav", "rb"), 1);
    Mix_Chunk* miss = Mix_LoadWAV_RW(SDL_RWFromFile("media/audio/miss.wav", "rb"), 1);
    ASSERT_TRUE(pop && miss) << Mix_GetError();
    // The mixing thread waits while the channels are looked at.
    SDL_LockAudio();
    PlaySound(pop);
    PlaySound(miss);
    EXPECT_EQ(2, Mix_Playing(-1));
    EXPECT_TRUE(Mix_Playing(0) && Mix_Playing(1));
    EXPECT_EQ(miss, Mix_GetChunk(1));
    PlaySound(NULL);  // an effect that failed to load plays nothing
    EXPECT_EQ(2, Mix_Playing(-1));
    for (int more = 0; more < 7; ++more) PlaySound(pop);  // the ninth finds no channel
    EXPECT_EQ(8, Mix_Playing(-1));
    SDL_UnlockAudio();
    Mix_HaltChannel(-1);
    Mix_FreeChunk(pop);
    Mix_FreeChunk(miss);
}
