// Desktop play: mouse clicks through the event filter (as SDL's pump hands them over) become
// the stick's and X's presses for the slot clicked, and only while a game is played; F11 and
// Alt+Enter ask for the whole screen without pressing START; a sound device that will not
// open leaves the game playing silently; the command line.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gallery/targets.h"
#include "media/images.h"
#include "media/sound.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/lifecycle.h"
#include "system/player_input.h"
#include "system/screen.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

// A press (+) or release (-) of a joystick-0 button, as queued for the game.
struct Press {
    int button;
    bool down;
    bool operator==(const Press& o) const { return button == o.button && down == o.down; }
};
std::ostream& operator<<(std::ostream& out, const Press& p)
{
    return out << (p.down ? "+" : "-") << p.button;
}
using Presses = std::vector<Press>;

// The game started with START, through the title and the game start, as the main loop does.
class MouseAim : public testing::Test {
protected:
    void SetUp() override
    {
        OpenTestGame();
        // The desktop's own window (at scale 1), whose filter reads a click's place in it.
        ASSERT_NE(nullptr, OpenScreen()) << SDL_GetError();
        InstallControls();
        SwitchBackdrop("media/title_320.png");
        SetGameState(STATE_TITLE);
        TapButton(BUTTON_START);
        HandleEvents();
        DrawScreen();
        ASSERT_EQ(STATE_PLAYING, GameState);
    }
    void TearDown() override { SDL_Quit(); }

    // Hands a mouse button press to the filter; returns whether SDL would keep the click.
    static bool Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event event = MousePressEvent(x, y, button);
        return SDL_GetEventFilter()(&event) != 0;
    }
    // What waits in SDL's queue, left there for the game.
    static Presses Queued()
    {
        SDL_Event events[16];
        int count = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_ALLEVENTS);
        Presses presses;
        for (int i = 0; i < count; ++i) {
            bool button = events[i].type == SDL_JOYBUTTONDOWN || events[i].type == SDL_JOYBUTTONUP;
            presses.push_back({button ? events[i].jbutton.button : -1, events[i].type == SDL_JOYBUTTONDOWN});
        }
        return presses;
    }
};

struct ClickRow {
    int x, y;
    int slot;
};

// Each slot's area runs down its target's column from the top of the rise to the scenery in
// front of its row: slot 1 is x 54-103, y 91-119; 4 is 50-99, 123-159; 7 is 35-84, 169-205.
const ClickRow ClickRows[] = {
    // The middle of each slot's area.
    {79, 105, 1},
    {154, 105, 2},
    {238, 105, 3},
    {75, 141, 4},
    {158, 141, 5},
    {253, 141, 6},
    {60, 187, 7},
    {159, 187, 8},
    {274, 187, 9},
    // The corners of an area still belong to it.
    {54, 91, 1},
    {103, 119, 1},
    // Elsewhere, the nearest area: the room's corners, over the score line, between rows
    // and columns, under the last row; at the left edge by the middle row, the bottom row's
    // corner is nearer than the middle row's side.
    {0, 0, 1},
    {319, 239, 9},
    {160, 10, 2},
    {115, 121, 1},
    {200, 141, 5},
    {160, 230, 8},
    {10, 150, 7},
};

const int StickForSlot[10] = {-1,           BUTTON_UP_LEFT, BUTTON_UP,        BUTTON_UP_RIGHT, BUTTON_LEFT,
                              BUTTON_CLICK, BUTTON_RIGHT,   BUTTON_DOWN_LEFT, BUTTON_DOWN,     BUTTON_DOWN_RIGHT};

// A click is the stick pushed towards its slot and X, through the game's own input path:
// with the target of that slot raised, the shot hits and the aim is back in the centre.
TEST_F(MouseAim, ALeftClickAimsAtItsSlotAndFires)
{
    for (const ClickRow& row : ClickRows) {
        SCOPED_TRACE(testing::Message() << "click at " << row.x << "," << row.y);
        RaisedSlot = row.slot;
        int score = Score, shots = ShotsLeft;
        EXPECT_FALSE(Click(row.x, row.y)) << "the click itself does not reach the game";
        int stick = StickForSlot[row.slot];
        EXPECT_EQ(Presses({{stick, true}, {stick, false}, {BUTTON_X, true}, {BUTTON_X, false}}), Queued());
        HandleEvents();
        EXPECT_EQ(score + 1, Score) << "a hit at slot " << row.slot;
        EXPECT_EQ(shots - 1, ShotsLeft);
        EXPECT_EQ(AIM_CENTRE, AimSlot);
    }
}

// Other buttons, and any click on another screen, are left to SDL as they are (the game
// drops them): no button is pressed.
TEST_F(MouseAim, OtherButtonsAndClicksOffPlayDoNothing)
{
    EXPECT_TRUE(Click(158, 141, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(Click(158, 141, SDL_BUTTON_MIDDLE));
    EXPECT_EQ(Presses(), Queued());
    for (int state : {STATE_TITLE, STATE_GAME_OVER, STATE_NAME_ENTRY, STATE_HIGH_SCORES}) {
        SetGameState(state);
        EXPECT_TRUE(Click(158, 141)) << "state " << state;
        EXPECT_EQ(Presses(), Queued()) << "state " << state;
    }
}

// The crosshair shows while a game is played and nowhere else, the credits over a game
// included.
TEST_F(MouseAim, ThePointerIsACrosshairOnlyDuringPlay)
{
    EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
    SDL_Cursor* cursor = SDL_GetCursor();
    ASSERT_NE(nullptr, cursor);
    EXPECT_EQ(16, cursor->area.w);
    EXPECT_EQ(7, cursor->hot_x);
    TapButton(BUTTON_A);
    HandleEvents();
    EXPECT_EQ(STATE_TITLE, GameState);
    EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
    TapButton(BUTTON_START);
    HandleEvents();
    DrawScreen();
    EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
    // SELECT shows the credits over the game for 5 s, then the game ends.
    EXPECT_EXIT(
        {
            DelayObserver = [](Uint32 ms) {
                if (ms == 5000 && SDL_ShowCursor(SDL_QUERY) != SDL_DISABLE) _exit(3);
            };
            TapButton(BUTTON_SELECT);
            HandleEvents();
        },
        testing::ExitedWithCode(0), "");
}

// F11 and Alt+Enter ask for the whole screen and press nothing; Enter alone is still START.
TEST(FullscreenKeys, AskForTheWholeScreenWithoutPressingStart)
{
    OpenTestScreen();
    InstallControls();
    struct {
        SDLKey key;
        SDLMod mod;
        bool asks;
    } rows[] = {{SDLK_F11, KMOD_NONE, true},
                {SDLK_RETURN, KMOD_LALT, true},
                {SDLK_RETURN, KMOD_RALT, true},
                {SDLK_RETURN, KMOD_NONE, false}};
    for (const auto& row : rows) {
        FullscreenRequested = 0;
        for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event;
            SDL_memset(&event, 0, sizeof event);
            event.type = type;
            event.key.keysym.sym = row.key;
            event.key.keysym.mod = row.mod;
            SDL_GetEventFilter()(&event);
        }
        EXPECT_EQ(row.asks ? 1 : 0, FullscreenRequested) << SDL_GetKeyName(row.key) << " mod " << row.mod;
        int presses = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            presses += event.type == SDL_JOYBUTTONDOWN && event.jbutton.button == BUTTON_START;
        EXPECT_EQ(row.asks ? 0 : 1, presses) << SDL_GetKeyName(row.key) << " mod " << row.mod;
    }
    SDL_Quit();
}

// A sound device that cannot be opened (the disk driver with a file it cannot write): one
// line says so and why, and the game comes up with the music playing to nothing.
TEST(SilentAudio, ADeviceThatWillNotOpenLeavesTheGamePlayingSilently)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent/gallery-audio.raw", 1);
    EXPECT_EXIT(
        {
            InitSystem();
            int frequency = 0;
            int channels = 0;
            Uint16 format = 0;
            if (!Mix_QuerySpec(&frequency, &format, &channels) || !Mix_PlayingMusic()) _exit(3);
            PlaySound(PopSound);
            fprintf(stderr, "%d %d %d\n", frequency, channels, (int)Screen->w);
            exit(0);
        },
        testing::ExitedWithCode(0), "^No sound device \\([^\n]+\\): the game plays without sound\\.\n22050 2 320\n$");
}

// SDL's start failing for a while, then not: the sound device is blamed only when it fails on
// its own, and a start that fails without the sound too gives SDL's reason, as ever.
TEST(SilentAudio, OnlyASoundDeviceThatFailsOnItsOwnIsBlamed)
{
    const struct {
        const char* what;
        std::vector<std::string> starts;  // SDL_Init and SDL_InitSubSystem's answers, in order
        int status;
        const char* err;
    } cases[] = {
        {"a display that refused the first connection", {"Couldn't open X11 display"}, 0, "^22050 2 320\n$"},
        {"the sound device failing on its own too",
         {"Couldn't open X11 display", "", "Couldn't open audio device"},
         0,
         "^No sound device \\(Couldn't open audio device\\): the game plays without sound\\.\n22050 2 320\n$"},
        {"SDL failing without the sound too",
         {"Couldn't open X11 display", "Couldn't open X11 display"},
         1,
         "^Unable to initialize SDL: Couldn't open X11 display\n$"},
    };
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EXIT(
            {
                SdlStarts.assign(test.starts.begin(), test.starts.end());
                InitSystem();
                int frequency = 0;
                int channels = 0;
                Uint16 format = 0;
                if (!Mix_QuerySpec(&frequency, &format, &channels) || !Mix_PlayingMusic()) _exit(3);
                fprintf(stderr, "%d %d %d\n", frequency, channels, (int)Screen->w);
                exit(0);
            },
            testing::ExitedWithCode(test.status), test.err);
    }
}

// The desktop's options, read by PreparePlatform before anything else.
TEST(DesktopOptions, HelpPrintsTheUsageAndAnUnknownOptionFails)
{
    struct {
        std::vector<const char*> args;
        int status;
        const char* output;  // standard output and error together
    } rows[] = {
        {{"gallery", "--help"},
         0,
         "^usage: gallery \\[--scale N\\] \\[--fullscreen\\] \\[--controls FILE\\] \\[--help\\]\n(.+\n)+$"},
        {{"gallery", "--scale", "2", "--scale=4", "-h"}, 0, "^usage: gallery"},
        {{"gallery", "--fullscreen", "-h"}, 0, "^usage: gallery"},
        {{"gallery", "--fast"}, 2, "^gallery: unknown option --fast [^\n]*\n$"},
        {{"gallery", "--fullscreen", "extra"}, 2, "^gallery: unknown option extra [^\n]*\n$"},
        {{"gallery", "--scale", "0"}, 2, "^gallery: --scale takes a whole number from 1 to 16, not '0'\n$"},
        {{"gallery", "--scale=3x"}, 2, "^gallery: --scale takes a whole number from 1 to 16, not '3x'\n$"},
        {{"gallery", "--scale"}, 2, "^gallery: --scale takes a whole number from 1 to 16, not ''\n$"},
        {{"gallery", "--controls"}, 2, "^gallery: --controls needs a file\n$"},
        {{"gallery", "--scale", " 3"}, 2, "^gallery: --scale takes a whole number from 1 to 16, not ' 3'\n$"},
        {{"gallery", "--scale=+3"}, 2, "^gallery: --scale takes a whole number from 1 to 16, not '\\+3'\n$"},
        // Installed, it calls itself by its installed name.
        {{"/usr/games/penga-gallery", "--help"}, 0, "^usage: penga-gallery \\[--scale N\\]"},
        {{"penga-gallery", "--fast"},
         2,
         "^penga-gallery: unknown option --fast \\(penga-gallery --help lists the options\\)\n$"},
    };
    for (auto& row : rows) {
        std::vector<char*> argv;
        for (const char* arg : row.args) argv.push_back(const_cast<char*>(arg));
        argv.push_back(nullptr);
        EXPECT_EXIT(
            {
                dup2(2, 1);
                PreparePlatform((int)argv.size() - 1, argv.data());
                _exit(9);
            },
            testing::ExitedWithCode(row.status), row.output)
            << row.args.back();
    }
}

// GALLERY_PASS_RATE turns the pace report on; set to nothing, 0, no or false, it stays off.
TEST(DesktopOptions, ThePassRateIsReportedOnlyWhenAskedFor)
{
    const struct {
        const char* value;
        bool reported;
    } rows[] = {{"1", true},      {"yes", true},    {"0", false}, {"no", false},
                {"false", false}, {"FALSE", false}, {"", false}};
    for (const auto& row : rows) {
        EXPECT_EXIT(
            {
                setenv("GALLERY_PASS_RATE", row.value, 1);
                NotePass();
                // A second's passes are reported once the second is over.
                usleep(1100000);
                NotePass();
                _exit(0);
            },
            testing::ExitedWithCode(0), row.reported ? "^passes per second: " : "^$")
            << "GALLERY_PASS_RATE=" << row.value;
    }
}

}  // namespace
