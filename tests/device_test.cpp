// The desktop's device layer: the key and gamepad tables of README.md, the event filter
// that turns them into joystick-0 button events (reached through SDL_GetEventFilter, as
// SDL itself calls it), the 16-bit screen, and the desktop's hand-off in place of the
// console's menu program.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/BitmapFont.h"
#include "system/controls.h"
#include "system/platform.h"
#include "media/images.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

// README.md's key table, one row per key.
struct KeyRow {
    SDLKey key;
    int button;
};

const KeyRow ReadmeKeys[] = {
    {SDLK_KP7, BUTTON_UP_LEFT},    {SDLK_KP8, BUTTON_UP},          {SDLK_KP9, BUTTON_UP_RIGHT},
    {SDLK_KP4, BUTTON_LEFT},       {SDLK_KP6, BUTTON_RIGHT},       {SDLK_KP1, BUTTON_DOWN_LEFT},
    {SDLK_KP2, BUTTON_DOWN},       {SDLK_KP3, BUTTON_DOWN_RIGHT},  {SDLK_KP5, BUTTON_CLICK},
    {SDLK_RETURN, BUTTON_START},   {SDLK_KP_ENTER, BUTTON_START},  {SDLK_TAB, BUTTON_SELECT},
    {SDLK_a, BUTTON_A},            {SDLK_ESCAPE, BUTTON_A},        {SDLK_b, BUTTON_B},
    {SDLK_BACKSPACE, BUTTON_B},    {SDLK_x, BUTTON_X},             {SDLK_SPACE, BUTTON_X},
    {SDLK_y, BUTTON_Y},            {SDLK_l, BUTTON_L},             {SDLK_r, BUTTON_R},
    {SDLK_PLUS, BUTTON_VOL_UP},    {SDLK_EQUALS, BUTTON_VOL_UP},   {SDLK_KP_PLUS, BUTTON_VOL_UP},
    {SDLK_MINUS, BUTTON_VOL_DOWN}, {SDLK_KP_MINUS, BUTTON_VOL_DOWN},
};

// Keys that are no button by themselves: the arrows go through the diagonal logic, the
// rest mean nothing to the game.
const SDLKey UnmappedKeys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_c, SDLK_q,
                               SDLK_z, SDLK_1, SDLK_KP0, SDLK_LSHIFT, SDLK_F1, SDLK_DELETE};

// README.md's gamepad table: button number -> button, -1 for none.
const int ReadmePad[] = {BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y, BUTTON_L, BUTTON_R,
                         BUTTON_SELECT, BUTTON_START, -1, BUTTON_CLICK, -1, -1, -1, -1, -1, -1};

struct HatRow {
    Uint8 hat;
    int button;
};

const HatRow Hats[] = {
    {SDL_HAT_CENTERED, -1},        {SDL_HAT_UP, BUTTON_UP},
    {SDL_HAT_RIGHTUP, BUTTON_UP_RIGHT}, {SDL_HAT_RIGHT, BUTTON_RIGHT},
    {SDL_HAT_RIGHTDOWN, BUTTON_DOWN_RIGHT}, {SDL_HAT_DOWN, BUTTON_DOWN},
    {SDL_HAT_LEFTDOWN, BUTTON_DOWN_LEFT}, {SDL_HAT_LEFT, BUTTON_LEFT},
    {SDL_HAT_LEFTUP, BUTTON_UP_LEFT},
};

TEST(DeviceTables, EveryReadmeKeyGivesItsButton) {
    for (const KeyRow& row : ReadmeKeys)
        EXPECT_EQ(row.button, ButtonForKey(row.key)) << SDL_GetKeyName(row.key);
}

TEST(DeviceTables, OtherKeysGiveNoButton) {
    for (SDLKey key : UnmappedKeys) EXPECT_EQ(-1, ButtonForKey(key)) << SDL_GetKeyName(key);
}

TEST(DeviceTables, GamepadButtonsFollowTheCommonLayout) {
    for (int pad = 0; pad < (int)(sizeof ReadmePad / sizeof ReadmePad[0]); ++pad)
        EXPECT_EQ(ReadmePad[pad], ButtonForPadButton(pad)) << "pad button " << pad;
    EXPECT_EQ(-1, ButtonForPadButton(-1));
    EXPECT_EQ(-1, ButtonForPadButton(255));
}

TEST(DeviceTables, HatGivesTheEightDirections) {
    for (const HatRow& row : Hats) EXPECT_EQ(row.button, ButtonForHat(row.hat)) << "hat " << (int)row.hat;
}

// A button event as the game receives it: press or release of joystick 0's button.
struct Press {
    int button;
    bool down;
    bool operator==(const Press& o) const { return button == o.button && down == o.down; }
};

std::ostream& operator<<(std::ostream& out, const Press& p) {
    return out << (p.down ? "+" : "-") << p.button;
}

// The filter InstallControls gave SDL, called as SDL's event pump calls it.
class EventFilter : public testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen();
        InstallControls();
        filter = SDL_GetEventFilter();
        ASSERT_NE(nullptr, filter) << "the desktop build installs an event filter";
        Drain();
    }
    void TearDown() override { SDL_Quit(); }

    // Hands one event to the filter; returns whether SDL would keep it for the game.
    bool Filter(SDL_Event event) { return filter(&event) != 0; }

    static SDL_Event Blank(Uint8 type) {
        SDL_Event event;
        SDL_memset(&event, 0, sizeof event);
        event.type = type;
        return event;
    }
    bool Key(SDLKey key, bool down) {
        SDL_Event event = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        return Filter(event);
    }
    bool PadButton(int pad, bool down) {
        SDL_Event event = Blank(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP);
        event.jbutton.button = (Uint8)pad;
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return Filter(event);
    }
    bool Hat(int hat, Uint8 value) {
        SDL_Event event = Blank(SDL_JOYHATMOTION);
        event.jhat.hat = (Uint8)hat;
        event.jhat.value = value;
        return Filter(event);
    }
    bool Axis(int axis, Sint16 value) {
        SDL_Event event = Blank(SDL_JOYAXISMOTION);
        event.jaxis.axis = (Uint8)axis;
        event.jaxis.value = value;
        return Filter(event);
    }

    // The events the filter put in SDL's queue, in order; anything but joystick-0 button
    // events is reported as button -1.
    std::vector<Press> Drain() {
        std::vector<Press> presses;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            bool button = event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP;
            if (button && event.jbutton.which == 0)
                presses.push_back({event.jbutton.button, event.type == SDL_JOYBUTTONDOWN});
            else
                presses.push_back({-1, false});
        }
        return presses;
    }

    SDL_EventFilter filter = nullptr;
};

using Presses = std::vector<Press>;

TEST_F(EventFilter, EveryReadmeKeyBecomesItsButtonAndTheKeyIsDropped) {
    for (const KeyRow& row : ReadmeKeys) {
        EXPECT_FALSE(Key(row.key, true)) << SDL_GetKeyName(row.key);
        EXPECT_EQ(Presses({{row.button, true}}), Drain()) << SDL_GetKeyName(row.key);
        EXPECT_FALSE(Key(row.key, false)) << SDL_GetKeyName(row.key);
        EXPECT_EQ(Presses({{row.button, false}}), Drain()) << SDL_GetKeyName(row.key);
    }
}

TEST_F(EventFilter, OtherKeysReachTheGameAsNothing) {
    for (SDLKey key : {SDLK_c, SDLK_q, SDLK_LSHIFT, SDLK_F1}) {
        Key(key, true);
        Key(key, false);
        EXPECT_EQ(Presses(), Drain()) << SDL_GetKeyName(key);
    }
}

TEST_F(EventFilter, EachArrowAloneIsItsDirection) {
    const KeyRow arrows[] = {{SDLK_UP, BUTTON_UP}, {SDLK_LEFT, BUTTON_LEFT},
                             {SDLK_DOWN, BUTTON_DOWN}, {SDLK_RIGHT, BUTTON_RIGHT}};
    for (const KeyRow& row : arrows) {
        EXPECT_FALSE(Key(row.key, true));
        EXPECT_FALSE(Key(row.key, false));
        EXPECT_EQ(Presses({{row.button, true}, {row.button, false}}), Drain()) << SDL_GetKeyName(row.key);
    }
}

// Up, then left held with it: the stick moves from up to up-left, and back to left when
// up is let go.
TEST_F(EventFilter, TwoArrowsHeldTogetherGiveTheDiagonal) {
    Key(SDLK_UP, true);
    EXPECT_EQ(Presses({{BUTTON_UP, true}}), Drain());
    Key(SDLK_LEFT, true);
    EXPECT_EQ(Presses({{BUTTON_UP, false}, {BUTTON_UP_LEFT, true}}), Drain());
    Key(SDLK_UP, false);
    EXPECT_EQ(Presses({{BUTTON_UP_LEFT, false}, {BUTTON_LEFT, true}}), Drain());
    Key(SDLK_LEFT, false);
    EXPECT_EQ(Presses({{BUTTON_LEFT, false}}), Drain());
}

TEST_F(EventFilter, EveryPairOfArrowsGivesItsDiagonal) {
    struct {
        SDLKey first, second;
        int diagonal;
    } pairs[] = {{SDLK_UP, SDLK_LEFT, BUTTON_UP_LEFT}, {SDLK_UP, SDLK_RIGHT, BUTTON_UP_RIGHT},
                 {SDLK_DOWN, SDLK_LEFT, BUTTON_DOWN_LEFT}, {SDLK_DOWN, SDLK_RIGHT, BUTTON_DOWN_RIGHT},
                 {SDLK_RIGHT, SDLK_DOWN, BUTTON_DOWN_RIGHT}, {SDLK_LEFT, SDLK_UP, BUTTON_UP_LEFT}};
    for (const auto& pair : pairs) {
        Key(pair.first, true);
        Key(pair.second, true);
        Presses seen = Drain();
        ASSERT_EQ(3u, seen.size());
        EXPECT_EQ((Press{pair.diagonal, true}), seen.back()) << SDL_GetKeyName(pair.first) << "+"
                                                             << SDL_GetKeyName(pair.second);
        Key(pair.second, false);
        Key(pair.first, false);
        Presses after = Drain();
        ASSERT_FALSE(after.empty());
        EXPECT_FALSE(after.back().down) << "all arrows up leaves no direction held";
    }
}

// Opposite arrows cancel: up and down together hold no direction.
TEST_F(EventFilter, OppositeArrowsCancel) {
    Key(SDLK_UP, true);
    Key(SDLK_DOWN, true);
    EXPECT_EQ(Presses({{BUTTON_UP, true}, {BUTTON_UP, false}}), Drain());
    Key(SDLK_DOWN, false);
    EXPECT_EQ(Presses({{BUTTON_UP, true}}), Drain());
}

TEST_F(EventFilter, GamepadButtonsBecomeTheirButtons) {
    for (int pad = 0; pad < (int)(sizeof ReadmePad / sizeof ReadmePad[0]); ++pad) {
        EXPECT_FALSE(PadButton(pad, true)) << "the gamepad's own event never reaches the game";
        EXPECT_FALSE(PadButton(pad, false));
        Presses expected;
        if (ReadmePad[pad] >= 0) expected = {{ReadmePad[pad], true}, {ReadmePad[pad], false}};
        EXPECT_EQ(expected, Drain()) << "pad button " << pad;
    }
}

TEST_F(EventFilter, HatMovesTheStick) {
    Hat(0, SDL_HAT_UP);
    EXPECT_EQ(Presses({{BUTTON_UP, true}}), Drain());
    Hat(0, SDL_HAT_RIGHTUP);
    EXPECT_EQ(Presses({{BUTTON_UP, false}, {BUTTON_UP_RIGHT, true}}), Drain());
    Hat(0, SDL_HAT_CENTERED);
    EXPECT_EQ(Presses({{BUTTON_UP_RIGHT, false}}), Drain());
    Hat(1, SDL_HAT_DOWN);
    EXPECT_EQ(Presses(), Drain()) << "only the first hat is the stick";
}

TEST_F(EventFilter, FirstTwoAxesMoveTheStickOutsideTheDeadZone) {
    Axis(0, 30000);
    EXPECT_EQ(Presses({{BUTTON_RIGHT, true}}), Drain());
    Axis(1, -30000);
    EXPECT_EQ(Presses({{BUTTON_RIGHT, false}, {BUTTON_UP_RIGHT, true}}), Drain());
    Axis(0, 8000);  // inside the dead zone: centred horizontally
    EXPECT_EQ(Presses({{BUTTON_UP_RIGHT, false}, {BUTTON_UP, true}}), Drain());
    Axis(1, -9000);
    EXPECT_EQ(Presses({{BUTTON_UP, false}}), Drain());
    Axis(2, 32767);
    Axis(3, -32768);
    EXPECT_EQ(Presses(), Drain()) << "axes past the first two are not the stick";
    Axis(0, -32768);
    Axis(1, 32767);
    EXPECT_EQ(Presses({{BUTTON_LEFT, true}, {BUTTON_LEFT, false}, {BUTTON_DOWN_LEFT, true}}), Drain());
}

// The filter only notes a close request; the game goes on until the main loop ends it.
TEST_F(EventFilter, CloseRequestIsNotedNotActedOn) {
    CloseRequested = 0;
    Filter(Blank(SDL_QUIT));
    EXPECT_EQ(1, CloseRequested);
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO)) << "SDL is still up inside the pump";
}

TEST_F(EventFilter, OtherEventsPassUntouched) {
    EXPECT_TRUE(Filter(Blank(SDL_ACTIVEEVENT)));
    EXPECT_TRUE(Filter(Blank(SDL_MOUSEMOTION)));
    EXPECT_EQ(Presses(), Drain());
}

// At the end of the process: whether SDL was still up, and which waits were made.
void ReportAtExit() {
    bool credits = std::find(RecordedDelays.begin(), RecordedDelays.end(), 5000u) != RecordedDelays.end();
    fprintf(stderr, "SDL up at exit: %x; credits wait: %s\n", SDL_WasInit(SDL_INIT_EVERYTHING),
            credits ? "yes" : "no");
}

TEST(DesktopHandOff, BeforeTheTitleEndsWithStatusOne) {
    OpenTestScreen();
    ASSERT_EQ(0, TitleReached);
    EXPECT_EXIT({ atexit(ReportAtExit); ExitToMenu(); }, testing::ExitedWithCode(1),
                "SDL up at exit: 0;");
}

TEST(DesktopHandOff, AfterTheTitleEndsWithStatusZero) {
    OpenTestScreen();
    TitleReached = 1;
    EXPECT_EXIT({ atexit(ReportAtExit); ExitToMenu(); }, testing::ExitedWithCode(0),
                "SDL up at exit: 0;");
}

TEST(DesktopHandOff, CreditsEndTheGameWithStatusZeroAfterTheirWait) {
    OpenTestGame();
    SetGameState(STATE_TITLE);
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_CREDITS);
    EXPECT_EXIT({ atexit(ReportAtExit); DrawCredits(); }, testing::ExitedWithCode(0),
                "SDL up at exit: 0; credits wait: yes");
}

TEST(DesktopHandOff, CloseRequestEndsTheGameAtTheNextPassWithStatusZero) {
    OpenTestGame();
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
    InstallControls();
    SDL_Event quit;
    SDL_memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_GetEventFilter()(&quit);
    EXPECT_EXIT({ atexit(ReportAtExit); MainLoopPass(); }, testing::ExitedWithCode(0),
                "SDL up at exit: 0;");
}

TEST(DesktopHandOff, NoCloseRequestNoEnd) {
    OpenTestScreen();
    CloseRequested = 0;
    EndOnCloseRequest();
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
}

// The real InitSystem under SDL's dummy drivers: 16 bits per pixel (the dummy driver's
// own depth would be 8, with a palette), everything up, keys translated.
TEST(DesktopInitSystem, OpensTheConsolesScreenAndControls) {
    UseDummyDrivers();
    InitSystem();
    ASSERT_NE(nullptr, Screen);
    EXPECT_EQ(320, Screen->w);
    EXPECT_EQ(240, Screen->h);
    EXPECT_EQ(16, Screen->format->BitsPerPixel);
    EXPECT_EQ(16, SCREEN_DEPTH);
    EXPECT_EQ(nullptr, Screen->format->palette);
    Uint32 wanted = SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK;
    EXPECT_EQ(wanted, SDL_WasInit(wanted));
    EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
    EXPECT_NE(nullptr, SDL_GetEventFilter());
    EXPECT_NE(nullptr, TextFont);
    EXPECT_NE(nullptr, ScoreFont);
    EXPECT_EQ(1, Mix_PlayingMusic());
}

}  // namespace
