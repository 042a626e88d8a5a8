// The console build when its menu program cannot be started: ExitToMenu shuts SDL down,
// changes into the menu's folder, fails to start the menu and returns, and its caller goes on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "media/BitmapFont.h"
#include "media/device.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;

TEST(ConsoleNoMenu, ExitToMenuReturnsWithSdlDown) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitSystem();
    ASSERT_NE(nullptr, Screen);
    ExitToMenu();
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_EVERYTHING));
    EXPECT_EQ(fs::canonical(MENU_DIR), fs::current_path());
}

// After an audio failure the hand-off fails too, and InitSystem goes on with its next
// steps: the sounds (silent), the fonts (found from the menu's folder, which holds a link
// to the media) and the music.
TEST(ConsoleNoMenu, InitSystemGoesOnAfterAnAudioFailure) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent/gallery-audio.raw", 1);
    testing::internal::CaptureStderr();
    InitSystem();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, err.rfind("Unable to initialize audio: ", 0)) << err;
    EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
    EXPECT_NE(nullptr, TextFont);
    EXPECT_NE(nullptr, ScoreFont);
    EXPECT_EQ(fs::canonical(MENU_DIR), fs::current_path());
}

}  // namespace
