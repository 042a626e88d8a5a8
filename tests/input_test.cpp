// HandleEvents: every press of the 19 buttons in each of the 9 states, fed through SDL's real
// event queue, and the order in which the presses of one pass are acted on.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "gallery/playfield.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/screen.h"
#include "media/images.h"
#include "media/sound.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/game_probes.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

// What a press does, by button (rows) and GameState (columns 1 to 9).
// clang-format off
static const char* const Actions[BUTTON_COUNT][9] = {
    //               TITLE            PLAYING         INSTRUCTIONS    GAME_START      GAME_OVER  CREDITS  HIGH_SCORES SCORE_RESULT NAME_ENTRY
    /* UP         */ {"-",            "aim 2",        "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* UP_LEFT    */ {"-",            "aim 1",        "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* LEFT       */ {"-",            "aim 4",        "-",            "-",            "-",       "-",     "-",       "-",       "previous"},
    /* DOWN_LEFT  */ {"-",            "aim 7",        "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* DOWN       */ {"-",            "aim 8",        "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* DOWN_RIGHT */ {"-",            "aim 9",        "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* RIGHT      */ {"-",            "aim 6",        "-",            "-",            "-",       "-",     "-",       "-",       "next"},
    /* UP_RIGHT   */ {"-",            "aim 3",        "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* START      */ {"start",        "-",            "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* SELECT     */ {"open credits", "show credits", "show credits", "show credits", "-",       "-",     "-",       "-",       "-"},
    /* L          */ {"-",            "-",            "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* R          */ {"-",            "-",            "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* A          */ {"-",            "leave",        "title",        "leave",        "title",   "-",     "title",   "title",   "title"},
    /* B          */ {"high scores",  "-",            "-",            "-",            "-",       "-",     "-",       "-",       "delete"},
    /* Y          */ {"instructions", "-",            "-",            "-",            "-",       "-",     "-",       "-",       "-"},
    /* X          */ {"-",            "fire",         "-",            "-",            "-",       "-",     "-",       "-",       "add"},
    /* VOL_UP     */ {"vol+",         "vol+",         "vol+",         "vol+",         "vol+",    "-",     "vol+",    "vol+",    "vol+"},
    /* VOL_DOWN   */ {"vol-",         "vol-",         "vol-",         "vol-",         "vol-",    "-",     "vol-",    "vol-",    "vol-"},
    /* CLICK      */ {"-",            "aim 5",        "-",            "-",            "-",       "-",     "-",       "-",       "-"},
};
// clang-format on

// Everything a press can change that the table speaks of.
struct Outcome {
    int state;
    int aim;
    std::string picture;  // what the Backdrop holds
    int volume;
    bool playfield;  // the room scene loaded
    int shotsLeft;
    int score;
    int letterIndex;
    int nameLength;
    int flips;

    bool operator==(const Outcome& o) const
    {
        return state == o.state && aim == o.aim && picture == o.picture && volume == o.volume &&
               playfield == o.playfield && shotsLeft == o.shotsLeft && score == o.score &&
               letterIndex == o.letterIndex && nameLength == o.nameLength && flips == o.flips;
    }
};

static std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "{state " << o.state << ", aim " << o.aim << ", backdrop " << o.picture << ", volume " << o.volume
               << ", playfield " << o.playfield << ", shots " << o.shotsLeft << ", score " << o.score << ", letter "
               << o.letterIndex << ", name length " << o.nameLength << ", flips " << o.flips << "}";
}

static Outcome Observe()
{
    return Outcome{GameState, AimSlot, PictureOn(Backdrop), Volume,     RoomLayer0 != NULL,
                   ShotsLeft, Score,   LetterIndex,         NameLength, FlipCount};
}

static void DrainQueue()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {}
}

static void Press(int button)
{
    PushButton(button);
    HandleEvents();
}

// Brings the game into state the way a player gets there (through the title's buttons and
// the game-start pass), or by setting what the state means where no button leads to it.
// Then marks the values a press might change.
static void EnterState(int state)
{
    DrainQueue();
    ReleasePlayfield();
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
    switch (state) {
    case STATE_TITLE:
        break;
    case STATE_PLAYING:
        Press(BUTTON_START);
        DrawScreen();
        break;
    case STATE_GAME_START:
        Press(BUTTON_START);
        break;
    case STATE_INSTRUCTIONS:
        Press(BUTTON_Y);
        break;
    case STATE_HIGH_SCORES:
        Press(BUTTON_B);
        break;
    default:  // the game's end and the credits, over the instructions picture
        SwitchBackdrop("media/instructions_320.png");
        SetGameState(state);
        break;
    }
    AimSlot = 0;
    Volume = 60;
    ShotsLeft = 30;
    Score = 7;
    LetterIndex = 1;
    NameLength = 1;
    NameText = "A";
    FlipCount = 0;
    RecordedDelays.clear();
}

static const char* const PictureOfState[10] = {"",
                                               "title",
                                               "none",
                                               "instructions",
                                               "intro",
                                               "instructions",
                                               "instructions",
                                               "instructions",
                                               "instructions",
                                               "instructions"};

// What the table's action does to the values before the press.
static Outcome Expected(const std::string& action, int button, Outcome o)
{
    if (action.compare(0, 4, "aim ") == 0) o.aim = atoi(action.c_str() + 4);
    if (action == "start") {
        o.state = STATE_GAME_START;
        o.picture = "intro";
        o.playfield = true;
        o.shotsLeft = 60;
        o.score = 0;
        o.letterIndex = 0;
        o.nameLength = 0;
        o.aim = 5;
    }
    if (action == "leave") o.playfield = false;
    if (action == "leave" || action == "title") {
        o.state = STATE_TITLE;
        o.picture = "title";
    }
    if (action == "high scores") {
        o.state = STATE_HIGH_SCORES;
        o.picture = "instructions";
        o.flips = 1;
    }
    if (action == "instructions") {
        o.state = STATE_INSTRUCTIONS;
        o.picture = "instructions";
    }
    if (action == "fire") {  // aim 0 never meets a target: a miss
        o.shotsLeft -= 1;
        o.score -= 1;
    }
    if (action == "vol+") o.volume += 10;
    if (action == "vol-") o.volume -= 10;
    if (action == "previous") o.letterIndex -= 1;
    if (action == "next") o.letterIndex += 1;
    if (action == "delete") o.nameLength -= 1;
    if (action == "add") o.nameLength += 1;
    if (button == BUTTON_X) o.aim = 5;
    return o;
}

// At the credits' flip: the state and the picture behind them. At the exit: the waits.
static std::string FlipLog;
static void LogFlip()
{
    FlipLog += "flip in state " + std::to_string(GameState) + " over " + PictureOn(Screen) + "\n";
}
static void PrintLogAtExit()
{
    fprintf(stderr, "%swaits:", FlipLog.c_str());
    for (Uint32 wait : RecordedDelays) fprintf(stderr, " %u", (unsigned)wait);
    fprintf(stderr, "\n");
}

TEST(HandleEvents, EveryButtonInEveryStateDoesWhatTheTableSays)
{
    OpenTestGame();
    FlipObserver = LogFlip;
    for (int state = STATE_TITLE; state <= STATE_NAME_ENTRY; ++state) {
        for (int button = 0; button < BUTTON_COUNT; ++button) {
            SCOPED_TRACE("state " + std::to_string(state) + ", button " + std::to_string(button));
            EnterState(state);
            Outcome before = Observe();
            ASSERT_EQ(state, before.state);
            ASSERT_EQ(PictureOfState[state], before.picture);
            FlipLog.clear();
            std::string action = Actions[button][state - 1];

            if (action == "open credits" || action == "show credits") {
                // The credits end the process after their 5000 ms, over the instructions
                // picture, or the title's when opened from the game start.
                int shownState = action == "open credits" ? STATE_CREDITS : state;
                std::string shownOver = state == STATE_GAME_START ? "title" : "instructions";
                std::string expected =
                    "flip in state " + std::to_string(shownState) + " over " + shownOver + "\nwaits: 5000\n";
                EXPECT_EXIT(
                    {
                        atexit(PrintLogAtExit);
                        Press(button);
                    },
                    testing::ExitedWithCode(0), "^" + expected + "$");
                continue;
            }
            Press(button);
            EXPECT_EQ(Expected(action, button, before), Observe()) << "action " << action;
        }
    }
}

TEST(HandleEvents, StartAndAInOnePassLeaveTheGameBeforeItsIntro)
{
    OpenTestGame();
    EnterState(STATE_TITLE);
    PushButton(BUTTON_START);
    PushButton(BUTTON_A);
    HandleEvents();
    EXPECT_EQ(STATE_TITLE, GameState);
    EXPECT_EQ("title", PictureOn(Backdrop));
    EXPECT_EQ(NULL, RoomLayer0);
    EXPECT_EQ(0, FlipCount);
    EXPECT_TRUE(RecordedDelays.empty());
    // The next pass draws the title, not the intro.
    DrawScreen();
    EXPECT_EQ(std::vector<Uint32>{10}, RecordedDelays);
    EXPECT_EQ("title", PictureOn(Screen));
}

TEST(HandleEvents, PressesOfOnePassAreActedOnInOrderEachByTheStateItMeets)
{
    struct Case {
        const char* name;
        std::vector<int> presses;  // positive: press; negative: release of -(button + 1)
        int state, aim, shotsLeft;
    };
    auto up = [](int button) { return -(button + 1); };
    const Case cases[] = {
        {"Y, A, B on the title", {BUTTON_Y, BUTTON_A, BUTTON_B}, STATE_HIGH_SCORES, 0, 30},
        {"START then X: the game start ignores the shot", {BUTTON_START, BUTTON_X}, STATE_GAME_START, 5, 60},
        {"A then START: back on the title, a new game", {BUTTON_Y, BUTTON_A, BUTTON_START}, STATE_GAME_START, 5, 60},
        {"X released on the title re-centres", {up(BUTTON_X)}, STATE_TITLE, 5, 30},
    };
    OpenTestGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterState(STATE_TITLE);
        for (int p : c.presses) PushButton(p >= 0 ? p : -p - 1, p >= 0);
        HandleEvents();
        EXPECT_EQ(c.state, GameState);
        EXPECT_EQ(c.aim, AimSlot);
        EXPECT_EQ(c.shotsLeft, ShotsLeft);
    }
}

TEST(HandleEvents, DuringPlayTheAimFollowsPressesAndOnlyXRecentresIt)
{
    OpenTestGame();
    EnterState(STATE_PLAYING);
    struct Step {
        int button;
        bool down;
        int aim, shotsLeft;
    };
    const Step steps[] = {
        {BUTTON_LEFT, true, 4, 30}, {BUTTON_LEFT, false, 4, 30},       // release keeps the aim
        {BUTTON_UP, true, 2, 30},   {BUTTON_X, true, 5, 29},           // the shot re-centres
        {BUTTON_X, false, 5, 29},   {BUTTON_DOWN_RIGHT, true, 9, 29},  // stick still held...
        {BUTTON_X, false, 5, 29},                                      // ...a lone release of X re-centres too
    };
    for (const Step& s : steps) {
        PushButton(s.button, s.down);
        HandleEvents();
        EXPECT_EQ(s.aim, AimSlot) << "button " << s.button << (s.down ? " down" : " up");
        EXPECT_EQ(s.shotsLeft, ShotsLeft);
    }
    // Several in one pass, in order: the later direction wins, then the shot re-centres.
    PushButton(BUTTON_LEFT);
    PushButton(BUTTON_X);
    PushButton(BUTTON_UP_RIGHT);
    HandleEvents();
    EXPECT_EQ(3, AimSlot);
    EXPECT_EQ(28, ShotsLeft);
}

TEST(HandleEvents, TheSixtiethShotEndsTheGame)
{
    OpenTestGame();
    EnterState(STATE_PLAYING);
    ShotsLeft = 1;
    Score = 4;
    Press(BUTTON_X);
    EXPECT_EQ(0, ShotsLeft);
    EXPECT_EQ(3, Score);  // scored like any other: aim 0 is a miss
    EXPECT_EQ(STATE_GAME_OVER, GameState);
    EXPECT_EQ(NULL, RoomLayer0);
    EXPECT_EQ("instructions", PictureOn(Backdrop));
    EXPECT_EQ(5, AimSlot);
}

// Events other than joystick buttons are dropped, whatever their bytes would say if read as a
// button event; a press of another joystick's button counts like joystick 0's.
TEST(HandleEvents, OnlyJoystickButtonEventsAreActedOn)
{
    OpenTestGame();
    EnterState(STATE_TITLE);
    const Uint8 dropped[] = {SDL_QUIT,          SDL_KEYDOWN,       SDL_KEYUP,        SDL_MOUSEBUTTONDOWN,
                             SDL_MOUSEBUTTONUP, SDL_JOYAXISMOTION, SDL_JOYHATMOTION, SDL_JOYBALLMOTION,
                             SDL_USEREVENT};
    for (Uint8 type : dropped) {
        SDL_Event event;
        memset(&event, 0, sizeof event);
        event.type = type;
        event.jbutton.button = BUTTON_START;
        ASSERT_EQ(0, SDL_PushEvent(&event)) << (int)type;
    }
    HandleEvents();
    EXPECT_EQ(STATE_TITLE, GameState);
    EXPECT_EQ("title", PictureOn(Backdrop));
    SDL_Event left;
    EXPECT_EQ(0, SDL_PollEvent(&left)) << "the queue is drained";

    SDL_Event press;
    memset(&press, 0, sizeof press);
    press.type = SDL_JOYBUTTONDOWN;
    press.jbutton.which = 1;
    press.jbutton.button = BUTTON_START;
    press.jbutton.state = SDL_PRESSED;
    SDL_PushEvent(&press);
    HandleEvents();
    EXPECT_EQ(STATE_GAME_START, GameState);
}
