// The desktop's device layer: the key table of README.md, the event filter that turns keys
// and a pad (the layout of a pad SDL does not name) into joystick-0 button events (reached through SDL_GetEventFilter,
// as SDL itself calls it), the 16-bit screen, and the desktop's hand-off in place of the console's menu program.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/bitmap_font.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/desktop_pads.h"
#include "system/key_table.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"
#include "system/player_input.h"
#include "system/screen.h"
#include "media/images.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

// README.md's key table, read from README.md itself: one row per key it names, with the button
// its row names. Rows for no button (the mouse, the whole screen) are left out.
struct KeyRow {
    SDLKey key;
    int button;
    bool arrow;  // an arrow key: a stick direction through the diagonal logic, no button alone
};

// README's names for the buttons, and for the keys that are not a letter or a keypad digit.
const struct {
    const char* name;
    int button;
} ButtonNames[] = {
    {"START", BUTTON_START},
    {"SELECT", BUTTON_SELECT},
    {"A", BUTTON_A},
    {"B", BUTTON_B},
    {"X", BUTTON_X},
    {"Y", BUTTON_Y},
    {"L", BUTTON_L},
    {"R", BUTTON_R},
    {"volume up", BUTTON_VOL_UP},
    {"volume down", BUTTON_VOL_DOWN},
    {"stick click", BUTTON_CLICK},
};
// The stick's directions as the keypad lays them out, and the arrows by name.
const int Compass[3][3] = {{BUTTON_UP_LEFT, BUTTON_UP, BUTTON_UP_RIGHT},
                           {BUTTON_LEFT, BUTTON_CLICK, BUTTON_RIGHT},
                           {BUTTON_DOWN_LEFT, BUTTON_DOWN, BUTTON_DOWN_RIGHT}};
const struct {
    const char* name;
    SDLKey key;
    int button;
} Arrows[] = {{"up", SDLK_UP, BUTTON_UP},
              {"down", SDLK_DOWN, BUTTON_DOWN},
              {"left", SDLK_LEFT, BUTTON_LEFT},
              {"right", SDLK_RIGHT, BUTTON_RIGHT}};

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(Trim(text.substr(start, at - start)));
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

// The stick's row: the arrows named in "arrow keys (up, left, ...; ...)" and the keypad's
// grid "keypad 7 8 9 / 4 6 / 1 2 3", top row first, the middle row without its centre.
void AddStickKeys(const std::string& keys, std::vector<KeyRow>& rows)
{
    size_t arrows = keys.find("arrow keys (");
    EXPECT_NE(std::string::npos, arrows) << keys;
    if (arrows != std::string::npos) {
        size_t start = arrows + strlen("arrow keys (");
        for (const std::string& word : Split(keys.substr(start, keys.find_first_of(";)", start) - start), ',')) {
            bool known = false;
            for (const auto& a : Arrows)
                if (word == a.name) {
                    rows.push_back({a.key, a.button, true});
                    known = true;
                }
            EXPECT_TRUE(known) << "README names an arrow '" << word << "'";
        }
    }
    size_t keypad = keys.find("keypad ");
    EXPECT_NE(std::string::npos, keypad) << keys;
    if (keypad == std::string::npos) return;
    size_t start = keypad + strlen("keypad ");
    std::vector<std::string> grid =
        Split(keys.substr(start, keys.find_first_not_of("0123456789 /", start) - start), '/');
    ASSERT_EQ(3u, grid.size()) << keys;
    for (int row = 0; row < 3; ++row) {
        std::vector<std::string> digits = Split(grid[row], ' ');
        ASSERT_EQ(row == 1 ? 2u : 3u, digits.size()) << grid[row];
        for (int i = 0; i < (int)digits.size(); ++i) {
            int column = row == 1 && i == 1 ? 2 : i;
            rows.push_back({KeyNamed(("keypad " + digits[i]).c_str()), Compass[row][column], false});
        }
    }
}

// The two cells of each body row of the first table under README.md's heading.
std::vector<std::pair<std::string, std::string>> ReadmeTable(const std::string& heading)
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::string readme = ReadWholeFile(SOURCE_DIR "/README.md");
    size_t at = readme.find("\n" + heading + "\n");
    EXPECT_NE(std::string::npos, at) << "README.md has no '" << heading << "'";
    if (at == std::string::npos) return rows;
    at = readme.find("\n|", at);
    for (bool header = true; at != std::string::npos && readme.compare(at, 2, "\n|") == 0; header = false) {
        size_t end = readme.find('\n', at + 1);
        std::vector<std::string> cells = Split(readme.substr(at + 1, end - at - 1), '|');
        at = end;
        if (!header && cells.size() >= 3 && cells[1].compare(0, 3, "---") != 0) rows.push_back({cells[1], cells[2]});
    }
    return rows;
}

// The buttons a cell names ("L, R", "X (fire)"), in order; none for anything else.
std::vector<int> ButtonsNamed(const std::string& cell)
{
    std::vector<int> buttons;
    for (const std::string& name : Split(Trim(cell.substr(0, cell.find(" ("))), ','))
        for (const auto& b : ButtonNames)
            if (name == b.name) buttons.push_back(b.button);
    return buttons;
}

std::vector<KeyRow> ReadmeKeys()
{
    std::vector<KeyRow> rows;
    for (const auto& row : ReadmeTable("### Keys")) {
        const std::string& keyCell = row.second;
        std::string buttonText = Trim(row.first.substr(0, row.first.find(" (")));
        if (buttonText == "stick directions") {
            AddStickKeys(keyCell, rows);
            continue;
        }
        std::vector<int> buttons = ButtonsNamed(buttonText);
        if (buttons.empty()) continue;  // not one of the console's buttons

        // "plus (also = and keypad +)": the keys of an "also" count too; other remarks in
        // brackets are words about the keys.
        std::string keys;
        for (size_t j = 0; j < keyCell.size(); ++j) {
            size_t close = keyCell.find(')', j);
            if (keyCell[j] != '(' || close == std::string::npos) {
                keys += keyCell[j];
            } else if (keyCell.compare(j, 6, "(also ") == 0) {
                keys += "," + keyCell.substr(j + 6, close - j - 6) + ",";
                j = close;
            } else {
                j = close;
            }
        }
        for (size_t j; (j = keys.find(" and ")) != std::string::npos;) keys.replace(j, 5, ",");
        std::vector<std::string> names;
        for (const std::string& name : Split(keys, ','))
            if (!name.empty()) names.push_back(name);
        // "L, R | L, R": one key each, in order.
        if (buttons.size() > 1) {
            EXPECT_EQ(buttons.size(), names.size()) << buttonText;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            SDLKey key = KeyNamed(names[i].c_str());
            EXPECT_NE(SDLK_UNKNOWN, key) << "README names a key '" << names[i] << "' for " << buttonText;
            rows.push_back({key, buttons[buttons.size() > 1 ? std::min(i, buttons.size() - 1) : 0], false});
        }
    }
    // Every button has its keys, so the table was read whole.
    for (int button = 0; button < BUTTON_COUNT; ++button)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const KeyRow& r) { return r.button == button; }))
            << "no key in README.md's table for button " << button;
    return rows;
}

// Keys that are no button by themselves: the arrows go through the diagonal logic, the
// rest mean nothing to the game.
const SDLKey UnmappedKeys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,  SDLK_c,  SDLK_q,
                               SDLK_z,  SDLK_1,    SDLK_KP0,  SDLK_LSHIFT, SDLK_F1, SDLK_DELETE};

struct HatRow {
    Uint8 hat;
    int button;
};

const HatRow Hats[] = {
    {SDL_HAT_CENTERED, -1},
    {SDL_HAT_UP, BUTTON_UP},
    {SDL_HAT_RIGHTUP, BUTTON_UP_RIGHT},
    {SDL_HAT_RIGHT, BUTTON_RIGHT},
    {SDL_HAT_RIGHTDOWN, BUTTON_DOWN_RIGHT},
    {SDL_HAT_DOWN, BUTTON_DOWN},
    {SDL_HAT_LEFTDOWN, BUTTON_DOWN_LEFT},
    {SDL_HAT_LEFT, BUTTON_LEFT},
    {SDL_HAT_LEFTUP, BUTTON_UP_LEFT},
};

TEST(DeviceTables, EveryReadmeKeyGivesItsButton)
{
    std::vector<KeyRow> rows = ReadmeKeys();
    for (const KeyRow& row : rows)
        EXPECT_EQ(row.arrow ? -1 : row.button, ButtonForKey(row.key)) << SDL_GetKeyName(row.key);
    // And the other way: every key of the code's table is in README's, on its button's row.
    for (int i = 0; i < DEFAULT_KEY_COUNT; ++i)
        EXPECT_TRUE(std::any_of(
            rows.begin(), rows.end(),
            [&](const KeyRow& r) { return r.key == DefaultKeys[i].key && r.button == DefaultKeys[i].button; }))
            << KeyName(DefaultKeys[i].key) << " is not in README.md's key table";
}

TEST(DeviceTables, OtherKeysGiveNoButton)
{
    for (SDLKey key : UnmappedKeys) EXPECT_EQ(-1, ButtonForKey(key)) << SDL_GetKeyName(key);
}

TEST(DeviceTables, HatGivesTheEightDirections)
{
    for (const HatRow& row : Hats) EXPECT_EQ(row.button, ButtonForHat(row.hat)) << "hat " << (int)row.hat;
}

// A button event as the game receives it: press or release of joystick 0's button.
struct Press {
    int button;
    bool down;
    bool operator==(const Press& o) const { return button == o.button && down == o.down; }
};

std::ostream& operator<<(std::ostream& out, const Press& p)
{
    return out << (p.down ? "+" : "-") << p.button;
}

// The filter InstallControls gave SDL, called as SDL's event pump calls it.
class EventFilter : public testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen();
        InstallControls();
        filter = SDL_GetEventFilter();
        ASSERT_NE(nullptr, filter) << "the desktop build installs an event filter";
        // The stick at rest: no arrow held, the hat and the first two axes centred.
        for (SDLKey arrow : {SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT}) Key(arrow, false);
        Hat(0, SDL_HAT_CENTERED);
        Axis(0, 0);
        Axis(1, 0);
        Drain();
    }
    void TearDown() override { SDL_Quit(); }

    // Hands one event to the filter; returns whether SDL would keep it for the game.
    bool Filter(SDL_Event event) { return filter(&event) != 0; }

    static SDL_Event Blank(Uint8 type)
    {
        SDL_Event event;
        SDL_memset(&event, 0, sizeof event);
        event.type = type;
        return event;
    }
    bool Key(SDLKey key, bool down)
    {
        SDL_Event event = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        return Filter(event);
    }
    bool PadButton(int pad, bool down)
    {
        SDL_Event event = Blank(down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP);
        event.jbutton.button = (Uint8)pad;
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return Filter(event);
    }
    bool Hat(int hat, Uint8 value)
    {
        SDL_Event event = Blank(SDL_JOYHATMOTION);
        event.jhat.hat = (Uint8)hat;
        event.jhat.value = value;
        return Filter(event);
    }
    bool Axis(int axis, Sint16 value)
    {
        SDL_Event event = Blank(SDL_JOYAXISMOTION);
        event.jaxis.axis = (Uint8)axis;
        event.jaxis.value = value;
        return Filter(event);
    }

    // The events the filter put in SDL's queue, in order; anything but joystick-0 button
    // events is reported as button -1.
    std::vector<Press> Drain()
    {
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

TEST_F(EventFilter, EveryReadmeKeyBecomesItsButtonAndTheKeyIsDropped)
{
    for (const KeyRow& row : ReadmeKeys()) {
        EXPECT_FALSE(Key(row.key, true)) << SDL_GetKeyName(row.key);
        EXPECT_EQ(Presses({{row.button, true}}), Drain()) << SDL_GetKeyName(row.key);
        EXPECT_FALSE(Key(row.key, false)) << SDL_GetKeyName(row.key);
        EXPECT_EQ(Presses({{row.button, false}}), Drain()) << SDL_GetKeyName(row.key);
    }
}

TEST_F(EventFilter, OtherKeysReachTheGameAsNothing)
{
    for (SDLKey key : {SDLK_c, SDLK_q, SDLK_LSHIFT, SDLK_F1}) {
        Key(key, true);
        Key(key, false);
        EXPECT_EQ(Presses(), Drain()) << SDL_GetKeyName(key);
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

void PrintTo(const StickCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<StickCase> StickCases()
{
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
    } arrows[] = {{SDLK_UP, BUTTON_UP, "Up"},
                  {SDLK_LEFT, BUTTON_LEFT, "Left"},
                  {SDLK_DOWN, BUTTON_DOWN, "Down"},
                  {SDLK_RIGHT, BUTTON_RIGHT, "Right"}};
    for (const auto& arrow : arrows)
        cases.push_back(
            {std::string("Alone") + arrow.name,
             {{KEY_DOWN, arrow.key, 0, {{arrow.button, true}}}, {KEY_UP, arrow.key, 0, {{arrow.button, false}}}}});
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

TEST_P(StickMoves, EachStepPressesAndReleasesTheDirections)
{
    int number = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        bool kept = true;
        switch (step.source) {
        case KEY_DOWN:
            kept = Key((SDLKey)step.which, true);
            break;
        case KEY_UP:
            kept = Key((SDLKey)step.which, false);
            break;
        case HAT:
            kept = Hat(step.which, (Uint8)step.value);
            break;
        case AXIS:
            kept = Axis(step.which, (Sint16)step.value);
            break;
        }
        EXPECT_FALSE(kept) << "the stick's own event never reaches the game";
        EXPECT_EQ(step.then, Drain());
    }
}

std::string StickCaseName(const testing::TestParamInfo<StickCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sources, StickMoves, testing::ValuesIn(StickCases()), StickCaseName);

// The filter only notes a close request; the game goes on until the main loop ends it.
TEST_F(EventFilter, CloseRequestIsNotedNotActedOn)
{
    CloseRequested = 0;
    Filter(Blank(SDL_QUIT));
    EXPECT_EQ(1, CloseRequested);
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO)) << "SDL is still up inside the pump";
}

TEST_F(EventFilter, OtherEventsPassUntouched)
{
    EXPECT_TRUE(Filter(Blank(SDL_ACTIVEEVENT)));
    EXPECT_TRUE(Filter(Blank(SDL_MOUSEMOTION)));
    EXPECT_EQ(Presses(), Drain());
}

// What reached the game's queue, as text: "+N" and "-N" for the press and release of button
// N, the character for a typed one, "?" for anything else.
std::string QueueLog()
{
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
TEST_F(EventFilter, OnNameEntryKeysTypeTheirCharactersAndTheOthersKeepTheirButtons)
{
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
TEST_F(EventFilter, AKeyIsReleasedAsItWasPressedAndGamepadsDoNotType)
{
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
    EXPECT_EQ("+15 -15 +2", QueueLog());
    TypeWithKeys(0);
}

// Each known layout's buttons, by the name SDL gives the pad, reach the console's buttons by
// position: the lower face button fires (X), the left one is A, the right one B, the top one
// Y, whatever their labels.
TEST_F(EventFilter, EachKnownPadReachesTheConsolesButtonsByPosition)
{
    const struct {
        const char* pad;  // as SDL_JoystickName gives it
        int padButton;
        const char* label;
        int button;
    } rows[] = {
        {"Microsoft X-Box 360 pad", 0, "A", BUTTON_X},
        {"Microsoft X-Box 360 pad", 1, "B", BUTTON_B},
        {"Microsoft X-Box 360 pad", 2, "X", BUTTON_A},
        {"Microsoft X-Box 360 pad", 3, "Y", BUTTON_Y},
        {"Microsoft X-Box 360 pad", 4, "LB", BUTTON_L},
        {"Microsoft X-Box 360 pad", 5, "RB", BUTTON_R},
        {"Microsoft X-Box 360 pad", 6, "Back", BUTTON_SELECT},
        {"Microsoft X-Box 360 pad", 7, "Start", BUTTON_START},
        {"Microsoft X-Box 360 pad", 8, "guide", -1},
        {"Microsoft X-Box 360 pad", 9, "left stick", BUTTON_CLICK},
        {"Microsoft Xbox Series S|X Controller", 0, "A", BUTTON_X},
        {"Sony Interactive Entertainment Wireless Controller", 0, "cross", BUTTON_X},
        {"Sony Interactive Entertainment Wireless Controller", 1, "circle", BUTTON_B},
        {"Sony Interactive Entertainment Wireless Controller", 2, "triangle", BUTTON_Y},
        {"Sony Interactive Entertainment Wireless Controller", 3, "square", BUTTON_A},
        {"Sony Interactive Entertainment Wireless Controller", 4, "L1", BUTTON_L},
        {"Sony Interactive Entertainment Wireless Controller", 5, "R1", BUTTON_R},
        {"Sony Interactive Entertainment Wireless Controller", 6, "L2", BUTTON_VOL_DOWN},
        {"Sony Interactive Entertainment Wireless Controller", 7, "R2", BUTTON_VOL_UP},
        {"Sony Interactive Entertainment Wireless Controller", 8, "Share", BUTTON_SELECT},
        {"Sony Interactive Entertainment Wireless Controller", 9, "Options", BUTTON_START},
        {"Sony Interactive Entertainment Wireless Controller", 10, "PS", -1},
        {"Sony Interactive Entertainment Wireless Controller", 11, "L3", BUTTON_CLICK},
        {"DualSense Wireless Controller", 8, "Create", BUTTON_SELECT},
        {"DualSense Wireless Controller", 9, "Options", BUTTON_START},
        {"Wireless Controller", 3, "square", BUTTON_A},
        {"Sony PLAYSTATION(R)3 Controller", 0, "cross", BUTTON_X},
        {"Sony PLAYSTATION(R)3 Controller", 13, "D-pad up", BUTTON_UP},
        {"Sony PLAYSTATION(R)3 Controller", 16, "D-pad right", BUTTON_RIGHT},
        {"Nintendo Switch Pro Controller", 0, "B", BUTTON_X},
        {"Nintendo Switch Pro Controller", 1, "A", BUTTON_B},
        {"Nintendo Switch Pro Controller", 2, "X", BUTTON_Y},
        {"Nintendo Switch Pro Controller", 3, "Y", BUTTON_A},
        {"Nintendo Switch Pro Controller", 4, "Capture", -1},
        {"Nintendo Switch Pro Controller", 5, "L", BUTTON_L},
        {"Nintendo Switch Pro Controller", 9, "minus", BUTTON_SELECT},
        {"Nintendo Switch Pro Controller", 10, "plus", BUTTON_START},
        {"retrogame_joypad", 0, "B", BUTTON_X},
        {"retrogame_joypad", 3, "Y", BUTTON_A},
        {"retrogame_joypad", 8, "select", BUTTON_SELECT},
        {"retrogame_joypad", 9, "start", BUTTON_START},
        {"retrogame_joypad", 14, "D-pad down", BUTTON_DOWN},
        {"retrogame_joypad", 15, "D-pad left", BUTTON_LEFT},
        {"GO-Super Gamepad", 2, "X", BUTTON_Y},
        {"H700 Gamepad", 1, "A", BUTTON_B},
        {"USB Gamepad", 0, "button 1", BUTTON_X},
        {"USB Gamepad", 7, "button 8", BUTTON_START},
    };
    for (const auto& row : rows) {
        ActivePad = ChoosePadLayout(row.pad, DesktopPads, DESKTOP_PAD_COUNT, NULL);
        Presses expected;
        if (row.button >= 0) expected = {{row.button, true}, {row.button, false}};
        EXPECT_FALSE(PadButton(row.padButton, true));
        EXPECT_FALSE(PadButton(row.padButton, false));
        EXPECT_EQ(expected, Drain()) << row.pad << ": " << row.label << " (button " << row.padButton << ")";
        EXPECT_EQ(row.button, ButtonForPadButton(row.padButton)) << row.pad << ": " << row.label;
    }
}

// README.md's pad table by layout, read from README.md: each column's console button is the
// one its position stands for, and each pad the row names has the row's numbers.
TEST(DeviceTables, ReadmesPadTableIsTheCodes)
{
    // The columns after the first: the positions each stands for.
    const std::vector<std::vector<int>> columns = {
        {PAD_A},
        {PAD_X},
        {PAD_B},
        {PAD_Y},
        {PAD_LEFTSHOULDER, PAD_RIGHTSHOULDER},
        {PAD_BACK},
        {PAD_START},
        {PAD_LEFTSTICK},
        {PAD_LEFTTRIGGER, PAD_RIGHTTRIGGER},
        {PAD_DPUP, PAD_DPDOWN, PAD_DPLEFT, PAD_DPRIGHT},
    };
    std::string readme = ReadWholeFile(SOURCE_DIR "/README.md");
    size_t at = readme.find("\n| Pad (SDL's name holds) |");
    ASSERT_NE(std::string::npos, at) << "README.md has no pad table";
    std::vector<std::string> header = Split(readme.substr(at + 1, readme.find('\n', at + 1) - at - 1), '|');
    ASSERT_EQ(columns.size() + 3, header.size());
    // "lower: X", "L, R", "volume down, up": the buttons its positions give.
    for (size_t c = 0; c + 1 < columns.size(); ++c) {
        std::string heading = header[c + 2];
        std::vector<std::string> names = Split(heading.substr(heading.find(':') + 1), ',');
        if (names.size() == 2 && names[1] == "up") names = {"volume down", "volume up"};
        ASSERT_EQ(columns[c].size(), names.size()) << heading;
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(ButtonNamed(names[i].c_str()), PadButtons[columns[c][i]]) << heading;
    }
    int rows = 0;
    for (at = readme.find('\n', at + 1); readme.compare(at, 2, "\n|") == 0; at = readme.find('\n', at + 1)) {
        std::vector<std::string> cells = Split(readme.substr(at + 1, readme.find('\n', at + 1) - at - 1), '|');
        if (cells.size() != header.size() || cells[1].compare(0, 3, "---") == 0) continue;
        ++rows;
        // The quoted names, or a name no row holds for "any other pad".
        std::vector<std::string> pads;
        for (size_t q = cells[1].find('"'); q != std::string::npos; q = cells[1].find('"', q + 1)) {
            size_t end = cells[1].find('"', q + 1);
            pads.push_back(cells[1].substr(q + 1, end - q - 1));
            q = end;
        }
        if (pads.empty()) pads.push_back("Some Unknown Pad");
        for (const std::string& pad : pads) {
            PadLayout layout = ChoosePadLayout(pad.c_str(), DesktopPads, DESKTOP_PAD_COUNT, NULL);
            for (size_t c = 0; c < columns.size(); ++c) {
                std::string cell = cells[c + 2];
                SCOPED_TRACE(pad + ", column '" + header[c + 2] + "': " + cell);
                char kind = 'b';
                std::vector<int> numbers;
                int first, last;
                if (cell == "none") {
                    kind = 0;
                    numbers.assign(columns[c].size(), 0);
                } else if (sscanf(cell.c_str(), "hat %d", &first) == 1) {
                    kind = 'h';
                    numbers.assign(4, first);
                } else if (sscanf(cell.c_str(), "buttons %d-%d", &first, &last) == 2) {
                    for (int n = first; n <= last; ++n) numbers.push_back(n);
                } else {
                    if (cell.compare(0, 5, "axes ") == 0) {
                        kind = 'a';
                        cell = cell.substr(5);
                    }
                    for (const std::string& n : Split(cell, ',')) numbers.push_back(atoi(n.c_str()));
                }
                ASSERT_EQ(columns[c].size(), numbers.size());
                for (size_t i = 0; i < numbers.size(); ++i) {
                    const PadInput& input = layout.inputs[columns[c][i]];
                    EXPECT_EQ(kind, input.kind);
                    if (kind) {
                        EXPECT_EQ(numbers[i], input.index);
                    }
                }
            }
        }
    }
    EXPECT_EQ(6, rows) << "README.md's pad table has a row for each layout";
}

// A mapping given for the pad in SDL_GAMECONTROLLERCONFIG (as a port manager sets it for a
// handheld's own pad) is its layout, over the table's; one for another pad changes nothing.
TEST_F(EventFilter, AGivenMappingOverridesTheLayoutOfItsPad)
{
    const char* config = "03000000de2800000112000001000000,Some Other Pad,a:b5,\n"
                         "19000000010000000100000000010000,retrogame_joypad,a:b1,b:b0,x:b2,y:b3,back:b6,start:b7,"
                         "leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
                         "leftx:a0,lefty:a1,lefttrigger:+a4,platform:Linux,\n";
    ActivePad = ChoosePadLayout("retrogame_joypad", DesktopPads, DESKTOP_PAD_COUNT, config);
    PadButton(1, true);
    PadButton(0, true);
    PadButton(7, true);
    EXPECT_EQ(Presses({{BUTTON_X, true}, {BUTTON_B, true}, {BUTTON_START, true}}), Drain());
    PadButton(13, true);  // the table's D-pad up, a hat in the mapping
    EXPECT_EQ(Presses(), Drain());
    Hat(0, SDL_HAT_LEFTUP);
    EXPECT_EQ(Presses({{BUTTON_UP_LEFT, true}}), Drain());
    Axis(4, 30000);  // a trigger on half an axis
    Axis(4, 31000);
    Axis(4, 0);
    EXPECT_EQ(Presses({{BUTTON_VOL_DOWN, true}, {BUTTON_VOL_DOWN, false}}), Drain());

    ActivePad = ChoosePadLayout("Microsoft X-Box 360 pad", DesktopPads, DESKTOP_PAD_COUNT, config);
    PadButton(0, true);
    Axis(2, -32768);  // the xpad's trigger at rest, then pressed past its middle
    Axis(2, 20000);
    EXPECT_EQ(Presses({{BUTTON_X, true}, {BUTTON_VOL_DOWN, true}}), Drain());
}

// The mapping format's forms, and fields that are not read.
TEST(PadLayouts, ReadsSdlsMappingFormat)
{
    PadLayout layout = {};
    EXPECT_TRUE(ReadPadMapping("030000005e040000,X,a:b12,dpup:h1.8,leftx:a3~,righttrigger:-a5,misc1:b9,platform:Linux",
                               layout));
    EXPECT_EQ('b', layout.inputs[PAD_A].kind);
    EXPECT_EQ(12, layout.inputs[PAD_A].index);
    EXPECT_EQ('h', layout.inputs[PAD_DPUP].kind);
    EXPECT_EQ(1, layout.inputs[PAD_DPUP].index);
    EXPECT_EQ(8, layout.inputs[PAD_DPUP].hatBit);
    EXPECT_TRUE(layout.inputs[PAD_LEFTX].inverted);
    EXPECT_EQ(-1, layout.inputs[PAD_RIGHTTRIGGER].half);
    EXPECT_EQ(0, layout.inputs[PAD_B].kind);
    for (const char* bad : {"a:c1", "a:b", "dpup:h0.3", "a:+b2", "a:bx"}) {
        PadLayout other = {};
        EXPECT_FALSE(ReadPadMapping(bad, other)) << bad;
        EXPECT_EQ(0, other.inputs[PAD_A].kind + other.inputs[PAD_DPUP].kind) << bad;
    }
}

// The player's controls file: a key and a pad button changed, bad lines named by number
// while the others apply.
TEST_F(EventFilter, TheControlsFileChangesKeysAndPadButtonsAndNamesBadLines)
{
    std::string folder = MakeTempDir();
    std::string path = folder + "/my controls.txt";
    ASSERT_TRUE(WriteWholeFile(path, "# mine\n"
                                     "key Z = X\n"
                                     "key Space = none\n"
                                     "pad a = A   # the lower button leaves\n"
                                     "pad x = X\n"
                                     "key Nope = X\n"
                                     "key Q = fire\n"
                                     "\n"
                                     "jump = X\n"
                                     "pad dpup = A\n"
                                     "key keypad 0 = stick click\n"));
    ControlsFile = path.c_str();
    fflush(stderr);
    testing::internal::CaptureStderr();
    InstallControls();
    std::string complaints = testing::internal::GetCapturedStderr();
    ControlsFile = NULL;
    RemoveFolder(folder);
    EXPECT_EQ(path + ":6: no key is called 'Nope'\n" + path + ":7: no console button is called 'fire'\n" + path +
                  ":9: a line starts with 'key' or 'pad', not 'jump'\n" + path +
                  ":10: the pad's 'dpup' is the stick and cannot be changed\n",
              complaints);
    filter = SDL_GetEventFilter();
    Key(SDLK_z, true);
    Key(SDLK_SPACE, true);
    Key(SDLK_x, true);
    Key(SDLK_KP0, true);
    PadButton(0, true);
    PadButton(2, true);
    EXPECT_EQ(Presses({{BUTTON_X, true}, {BUTTON_X, true}, {BUTTON_CLICK, true}, {BUTTON_A, true}, {BUTTON_X, true}}),
              Drain());
}

// At the end of the process: whether SDL was still up, and which waits were made.
void ReportAtExit()
{
    bool credits = std::find(RecordedDelays.begin(), RecordedDelays.end(), 5000u) != RecordedDelays.end();
    fprintf(stderr, "SDL up at exit: %x; credits wait: %s\n", SDL_WasInit(SDL_INIT_EVERYTHING), credits ? "yes" : "no");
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

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

void FreshScreen()
{
    OpenTestScreen();
    EXPECT_EQ(0, TitleReached) << "start-up has not reached the title";
}

void ScreenAfterTheTitle()
{
    OpenTestScreen();
    TitleReached = 1;
}

void OnTheCredits()
{
    OpenTestGame();
    SetGameState(STATE_TITLE);
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_CREDITS);
}

void CloseRequestedOnTheTitle()
{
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

TEST_P(DesktopHandOff, EndsTheGameWithSdlDown)
{
    const EndCase& c = GetParam();
    c.before();
    EXPECT_EXIT(
        {
            atexit(ReportAtExit);
            c.end();
        },
        testing::ExitedWithCode(c.status), c.report);
}

std::string EndCaseName(const testing::TestParamInfo<EndCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Ends, DesktopHandOff, testing::ValuesIn(EndCases), EndCaseName);

TEST(EndOnCloseRequest, WithoutARequestTheGameGoesOn)
{
    OpenTestScreen();
    CloseRequested = 0;
    EndOnCloseRequest();
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
}

// The real InitSystem under SDL's dummy drivers: 16 bits per pixel (the dummy driver's
// own depth would be 8, with a palette), everything up, keys translated.
TEST(DesktopInitSystem, OpensTheConsolesScreenAndControls)
{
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
