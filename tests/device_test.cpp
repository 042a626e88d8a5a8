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

TEST_F(EventFilter, GamepadButtonsBecomeTheirButtons) {
    for (int pad = 0; pad < (int)(sizeof ReadmePad / sizeof ReadmePad[0]); ++pad) {
        EXPECT_FALSE(PadButton(pad, true)) << "the gamepad's own event never reaches the game";
        EXPECT_FALSE(PadButton(pad, false));
        Presses expected;
        if (ReadmePad[pad] >= 0) expected = {{ReadmePad[pad], true}, {ReadmePad[pad], false}};
        EXPECT_EQ(expected, Drain()) << "pad button " << pad;
    }
}

// The stick as the arrow keys, the hat and the first two axes move it: each step is one
// event handed to the filter (which drops it), then the button events it left for the game.
enum Source { KEY_DOWN, KEY_UP, HAT, AXIS };

struct Step {
    Source source;
    int which;  // the key, or the hat's or axis's number
    int value;  // the hat's or axis's position
    Presses then;
};

struct StickCase {
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const StickCase& c, std::ostream* out) { *out << c.name; }

std::vector<StickCase> StickCases() {
    std::vector<StickCase> cases = {
        // Up, then left held with it: the stick moves from up to up-left, and back to left
        // when up is let go.
        {"UpThenLeftHeldTogether",
         {{KEY_DOWN, SDLK_UP, 0, {{BUTTON_UP, true}}},
          {KEY_DOWN, SDLK_LEFT, 0, {{BUTTON_UP, false}, {BUTTON_UP_LEFT, true}}},
          {KEY_UP, SDLK_UP, 0, {{BUTTON_UP_LEFT, false}, {BUTTON_LEFT, true}}},
          {KEY_UP, SDLK_LEFT, 0, {{BUTTON_LEFT, false}}}}},
        // Opposite arrows cancel: up and down together hold no direction.
        {"OppositeArrowsCancel",
         {{KEY_DOWN, SDLK_UP, 0, {{BUTTON_UP, true}}},
          {KEY_DOWN, SDLK_DOWN, 0, {{BUTTON_UP, false}}},
          {KEY_UP, SDLK_DOWN, 0, {{BUTTON_UP, true}}}}},
        {"HatMovesTheStickOnlyTheFirstHat",
         {{HAT, 0, SDL_HAT_UP, {{BUTTON_UP, true}}},
          {HAT, 0, SDL_HAT_RIGHTUP, {{BUTTON_UP, false}, {BUTTON_UP_RIGHT, true}}},
          {HAT, 0, SDL_HAT_CENTERED, {{BUTTON_UP_RIGHT, false}}},
          {HAT, 1, SDL_HAT_DOWN, {}}}},
        // 8000 and -9000 are inside the dead zone: centred on that axis.
        {"FirstTwoAxesOutsideTheDeadZone",
         {{AXIS, 0, 30000, {{BUTTON_RIGHT, true}}},
          {AXIS, 1, -30000, {{BUTTON_RIGHT, false}, {BUTTON_UP_RIGHT, true}}},
          {AXIS, 0, 8000, {{BUTTON_UP_RIGHT, false}, {BUTTON_UP, true}}},
          {AXIS, 1, -9000, {{BUTTON_UP, false}}},
          {AXIS, 2, 32767, {}},
          {AXIS, 3, -32768, {}},
          {AXIS, 0, -32768, {{BUTTON_LEFT, true}}},
          {AXIS, 1, 32767, {{BUTTON_LEFT, false}, {BUTTON_DOWN_LEFT, true}}}}},
    };
    // (The cases are made before SDL is up, so the keys are named here.)
    const struct {
        SDLKey key;
        int button;
        const char* name;
    } arrows[] = {{SDLK_UP, BUTTON_UP, "Up"}, {SDLK_LEFT, BUTTON_LEFT, "Left"},
                  {SDLK_DOWN, BUTTON_DOWN, "Down"}, {SDLK_RIGHT, BUTTON_RIGHT, "Right"}};
    for (const auto& arrow : arrows)
        cases.push_back({std::string("Alone") + arrow.name,
                         {{KEY_DOWN, arrow.key, 0, {{arrow.button, true}}},
                          {KEY_UP, arrow.key, 0, {{arrow.button, false}}}}});
    // Every pair of arrows held gives its diagonal; let go in the other order, the first
    // one is held alone again.
    const struct {
        decltype(arrows[0]) first, second;
        int diagonal;
    } pairs[] = {{arrows[0], arrows[1], BUTTON_UP_LEFT},    {arrows[0], arrows[3], BUTTON_UP_RIGHT},
                 {arrows[2], arrows[1], BUTTON_DOWN_LEFT},  {arrows[2], arrows[3], BUTTON_DOWN_RIGHT},
                 {arrows[3], arrows[2], BUTTON_DOWN_RIGHT}, {arrows[1], arrows[0], BUTTON_UP_LEFT}};
    for (const auto& pair : pairs) {
        int first = pair.first.button;
        cases.push_back({std::string("Pair") + pair.first.name + pair.second.name,
                         {{KEY_DOWN, pair.first.key, 0, {{first, true}}},
                          {KEY_DOWN, pair.second.key, 0, {{first, false}, {pair.diagonal, true}}},
                          {KEY_UP, pair.second.key, 0, {{pair.diagonal, false}, {first, true}}},
                          {KEY_UP, pair.first.key, 0, {{first, false}}}}});
    }
    return cases;
}

class StickMoves : public EventFilter, public testing::WithParamInterface<StickCase> {};

TEST_P(StickMoves, EachStepPressesAndReleasesTheDirections) {
    int number = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        bool kept = true;
        switch (step.source) {
        case KEY_DOWN: kept = Key((SDLKey)step.which, true); break;
        case KEY_UP: kept = Key((SDLKey)step.which, false); break;
        case HAT: kept = Hat(step.which, (Uint8)step.value); break;
        case AXIS: kept = Axis(step.which, (Sint16)step.value); break;
        }
        EXPECT_FALSE(kept) << "the stick's own event never reaches the game";
        EXPECT_EQ(step.then, Drain());
    }
}

std::string StickCaseName(const testing::TestParamInfo<StickCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Sources, StickMoves, testing::ValuesIn(StickCases()), StickCaseName);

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

// What reached the game's queue, as text: "+N" and "-N" for the press and release of button
// N, the character for a typed one, "?" for anything else.
std::string QueueLog() {
    std::string log;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!log.empty()) log += " ";
        if (int character = TypedCharacter(&event))
            log += (char)character;
        else if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP)
            log += (event.type == SDL_JOYBUTTONDOWN ? "+" : "-") + std::to_string(event.jbutton.button);
        else
            log += "?";
    }
    return log;
}

// Keys on name entry (typing on) and elsewhere: what the press and the release give the game.
TEST_F(EventFilter, OnNameEntryKeysTypeTheirCharactersAndTheOthersKeepTheirButtons) {
    const struct {
        bool typing;
        SDLKey key;
        SDLMod mod;
        const char* press;
        const char* release;
    } rows[] = {
        // The letters that are buttons elsewhere, and one that is none, type themselves.
        {true, SDLK_a, KMOD_NONE, "A", ""},
        {true, SDLK_b, KMOD_NONE, "B", ""},
        {true, SDLK_x, KMOD_NONE, "X", ""},
        {true, SDLK_y, KMOD_NONE, "Y", ""},
        {true, SDLK_l, KMOD_NONE, "L", ""},
        {true, SDLK_r, KMOD_NONE, "R", ""},
        {true, SDLK_z, KMOD_LSHIFT, "Z", ""},
        {true, SDLK_PERIOD, KMOD_NONE, ".", ""},
        {true, SDLK_1, KMOD_RSHIFT, "!", ""},
        {true, SDLK_EXCLAIM, KMOD_NONE, "!", ""},
        // Other characters type nothing.
        {true, SDLK_1, KMOD_NONE, "", ""},
        {true, SDLK_PERIOD, KMOD_LSHIFT, "", ""},
        {true, SDLK_c, KMOD_NONE, "C", ""},
        // Keys that keep their buttons: Space, Return, Backspace, Escape, Tab, volume, keypad.
        {true, SDLK_SPACE, KMOD_NONE, "+15", "-15"},
        {true, SDLK_RETURN, KMOD_NONE, "+8", "-8"},
        {true, SDLK_BACKSPACE, KMOD_NONE, "+13", "-13"},
        {true, SDLK_ESCAPE, KMOD_NONE, "+12", "-12"},
        {true, SDLK_TAB, KMOD_NONE, "+9", "-9"},
        {true, SDLK_MINUS, KMOD_NONE, "+17", "-17"},
        {true, SDLK_KP_PLUS, KMOD_NONE, "+16", "-16"},
        {true, SDLK_KP6, KMOD_NONE, "+6", "-6"},
        {true, SDLK_LEFT, KMOD_NONE, "+2", "-2"},
        // Elsewhere the letters are the console's buttons, or nothing.
        {false, SDLK_a, KMOD_NONE, "+12", "-12"},
        {false, SDLK_x, KMOD_NONE, "+15", "-15"},
        {false, SDLK_c, KMOD_NONE, "", ""},
        {false, SDLK_1, KMOD_LSHIFT, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(row.key)) + (row.mod ? " with Shift" : "") +
                     (row.typing ? ", typing" : ", not typing"));
        TypeWithKeys(row.typing);
        SDL_Event event = Blank(SDL_KEYDOWN);
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = row.key;
        event.key.keysym.mod = row.mod;
        EXPECT_FALSE(Filter(event));
        EXPECT_EQ(row.press, QueueLog());
        event.type = event.key.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        EXPECT_FALSE(Filter(event));
        EXPECT_EQ(row.release, QueueLog());
    }
    TypeWithKeys(0);
}

// A key is released as what its press was, though the screen changed in between; gamepads
// never type.
TEST_F(EventFilter, AKeyIsReleasedAsItWasPressedAndGamepadsDoNotType) {
    TypeWithKeys(0);
    Key(SDLK_x, true);  // X fires the last shot, held as name entry begins
    TypeWithKeys(1);
    Key(SDLK_a, true);  // types A, held as the name is entered
    Key(SDLK_x, false);
    TypeWithKeys(0);
    Key(SDLK_a, false);
    EXPECT_EQ("+15 A -15", QueueLog());
    TypeWithKeys(1);
    PadButton(0, true);
    PadButton(0, false);
    Hat(0, SDL_HAT_LEFT);
    EXPECT_EQ("+12 -12 +2", QueueLog());
    TypeWithKeys(0);
}

// At the end of the process: whether SDL was still up, and which waits were made.
void ReportAtExit() {
    bool credits = std::find(RecordedDelays.begin(), RecordedDelays.end(), 5000u) != RecordedDelays.end();
    fprintf(stderr, "SDL up at exit: %x; credits wait: %s\n", SDL_WasInit(SDL_INIT_EVERYTHING),
            credits ? "yes" : "no");
}

// The ways a desktop game ends: how it got there, what ends it, its status and what the
// report at exit says. Each runs in a process of its own.
struct EndCase {
    const char* name;
    void (*before)();
    void (*end)();
    int status;
    const char* report;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

void FreshScreen() {
    OpenTestScreen();
    EXPECT_EQ(0, TitleReached) << "start-up has not reached the title";
}

void ScreenAfterTheTitle() {
    OpenTestScreen();
    TitleReached = 1;
}

void OnTheCredits() {
    OpenTestGame();
    SetGameState(STATE_TITLE);
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_CREDITS);
}

void CloseRequestedOnTheTitle() {
    OpenTestGame();
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
    InstallControls();
    SDL_Event quit;
    SDL_memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_GetEventFilter()(&quit);
}

const EndCase EndCases[] = {
    {"BeforeTheTitleWithStatusOne", FreshScreen, ExitToMenu, 1, "SDL up at exit: 0;"},
    {"AfterTheTitleWithStatusZero", ScreenAfterTheTitle, ExitToMenu, 0, "SDL up at exit: 0;"},
    {"CreditsWithStatusZeroAfterTheirWait", OnTheCredits, DrawCredits, 0, "SDL up at exit: 0; credits wait: yes"},
    {"CloseRequestAtTheNextPassWithStatusZero", CloseRequestedOnTheTitle, MainLoopPass, 0, "SDL up at exit: 0;"},
};

class DesktopHandOff : public testing::TestWithParam<EndCase> {};

TEST_P(DesktopHandOff, EndsTheGameWithSdlDown) {
    const EndCase& c = GetParam();
    c.before();
    EXPECT_EXIT({ atexit(ReportAtExit); c.end(); }, testing::ExitedWithCode(c.status), c.report);
}

std::string EndCaseName(const testing::TestParamInfo<EndCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Ends, DesktopHandOff, testing::ValuesIn(EndCases), EndCaseName);

TEST(EndOnCloseRequest, WithoutARequestTheGameGoesOn) {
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
