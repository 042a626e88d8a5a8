// The console build when its menu program cannot be started: SDL is already down by then, so
// the game cannot go on drawing or playing; it ends with a failure status instead of
// returning to a caller that would use the closed screen.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include "system/controls.h"
#include "system/menu_hand_off.h"
#include "system/screen.h"
#include "shell/startup.h"

namespace {

TEST(ConsoleNoMenu, ExitToMenuEndsTheGameWithSdlDown)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitSystem();
    ASSERT_NE(nullptr, Screen);
    // The exit handler runs after ExitToMenu gave up: SDL must be down by then, or the
    // process ends with another status.
    EXPECT_EXIT(
        {
            atexit([] {
                if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0) _exit(3);
            });
            ExitToMenu();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
}

// An audio failure hands over; with no menu to take over, start-up goes no further.
TEST(ConsoleNoMenu, AnAudioFailureWithNoMenuEndsTheGame)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent/gallery-audio.raw", 1);
    // From before start-up, whatever ran before in this process: the mixer only counts a
    // second opening, and a failure shows only on the first.
    while (Mix_QuerySpec(NULL, NULL, NULL)) Mix_CloseAudio();
    SDL_Quit();
    EXPECT_EXIT(InitSystem(), testing::ExitedWithCode(EXIT_FAILURE), "^Unable to initialize audio: .*\n$");
}

}  // namespace
