// The menu-type screens drawn through DrawScreen: their backdrop, texts and positions, waits
// and flips, and the one-pass screens of a game's start and end.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "system/screen.h"
#include "support/game_probes.h"
#include "support/pixels.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

// Where the interference patch lands; its frames are checked on their own.
static const SDL_Rect StaticArea = {115, 196, 94, 44};

// Case tables fill this by position, so the order x, y, text matters. The text pointer is
// borrowed, not copied, and must outlive the Line.
struct Line {
    int x, y;
    const char* text;
};

// The backdrop with the given lines written on it, as the screen should show it outside
// the interference patch.
static SDL_Surface* ExpectedFrame(const std::vector<Line>& lines)
{
    // Draws on a copy so that Backdrop itself stays clean for the next frame. Backdrop must be
    // loaded first, and the caller frees the returned surface.
    SDL_Surface* frame = CopySurface(Backdrop);
    for (const Line& line : lines) DrawText(frame, TextFont, line.x, line.y, line.text);
    return frame;
}

// Call this after the set-up and right before DrawScreen, so that the counts cover that one pass.
// It leaves FlipObserver and StaticTick as they are.
static void Reset()
{
    FlipCount = 0;
    RecordedDelays.clear();
}

TEST(Screens, MenuScreensShowTheirTextsOverTheirBackdropWithTheirWait)
{
    struct Case {
        const char* name;
        int state;
        const char* backdrop;
        int score;
        std::vector<Line> lines;
        // The exact delays expected, in order; an empty list means that the pass must not wait at
        // all.
        std::vector<Uint32> waits;
    };
    const Case cases[] = {
        {"title", STATE_TITLE, "media/title_320.png", 0, {}, {10}},
        {"instructions",
         STATE_INSTRUCTIONS,
         "media/instructions_320.png",
         0,
         {{90, 38, "Use the joystick to aim"}, {90, 58, "X to fire"}, {90, 118, "A to return to menu"}},
         {}},
        {"score result, negative",
         STATE_SCORE_RESULT,
         "media/instructions_320.png",
         -12,
         {{110, 38, "You scored -12"},
          {105, 58, "That's shocking!"},
          {55, 78, "Go buy Vandi's joystick mod"},
          {100, 125, "Press A to return"}},
         {}},
        {"score result, all hits",
         STATE_SCORE_RESULT,
         "media/instructions_320.png",
         60,
         {{110, 38, "You scored 60"},
          {105, 58, "That's shocking!"},
          {55, 78, "Go buy Vandi's joystick mod"},
          {100, 125, "Press A to return"}},
         {}},
    };
    OpenTestGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchBackdrop(c.backdrop);
        SetGameState(c.state);
        Score = c.score;
        // StaticTick carries on from case to case, so only its growth during this pass can be
        // checked.
        int tick = StaticTick;
        Reset();
        DrawScreen();
        std::string shot = std::string("/tmp/screens_") + c.name + ".bmp";
        // Setting SCREENS_SAVE to any value keeps each frame for viewing, e.g.
        // /tmp/screens_title.bmp.
        if (getenv("SCREENS_SAVE")) SaveScreen(shot);
        SDL_Surface* expected = ExpectedFrame(c.lines);
        // StaticArea covers x 115 to 208 and y 196 to 239. The expected frame has no interference
        // in it, so those pixels are left out.
        EXPECT_EQ("", FirstDifference(expected, Screen, StaticArea));
        // The lines are really there: the bare backdrop differs in each line's box.
        for (const Line& line : c.lines) {
            // The expected frame comes from DrawText too, so if a line drew nothing, the
            // comparison above could still pass. Comparing a bare frame with a one-line frame
            // rules that out.
            SDL_Surface* bare = ExpectedFrame({});
            SDL_Surface* one = ExpectedFrame({line});
            EXPECT_NE("", FirstDifference(bare, one)) << line.text;
            SDL_FreeSurface(one);
            SDL_FreeSurface(bare);
        }
        SDL_FreeSurface(expected);
        EXPECT_EQ(tick + 1, StaticTick) << "one interference step";
        EXPECT_EQ(1, FlipCount);
        EXPECT_EQ(c.waits, RecordedDelays);
        EXPECT_EQ(c.state, GameState);
    }
}

// At the credits' flip: how the frame compares with the instructions picture carrying the
// heading. Each of the four lines of thanks must add something in its own row band, and
// nothing may be drawn elsewhere.
static void DescribeCreditsFrame()
{
    // Only the heading is given word for word. Any other difference from this frame is sorted by
    // position below.
    SDL_Surface* expected = ExpectedFrame({{50, 38, "Thanks to the following.."}});
    int height = TextFont->surface->h - 1;
    std::string bands;
    long elsewhere = 0;
    for (int y = 0; y < Screen->h; ++y)
        for (int x = 0; x < Screen->w; ++x) {
            // There is no lower limit on y, so these columns are skipped from row 196 down to the
            // bottom edge.
            if (x >= StaticArea.x && x < StaticArea.x + StaticArea.w && y >= StaticArea.y) continue;
            if (PixelAt(expected, x, y) == PixelAt(Screen, x, y)) continue;
            int band = -1;
            for (int line = 0; line < 4; ++line)
                if (y >= 58 + 20 * line && y < 58 + 20 * line + height && x >= 45) band = line;
            if (band < 0) ++elsewhere;
        }
    // Looks for one differing pixel per band and stops at the first, giving one digit per line
    // from top to bottom: "1011" would mean that the second line is absent.
    for (int line = 0; line < 4; ++line) {
        int top = 58 + 20 * line;
        bool drawn = false;
        for (int y = top; y < top + height && !drawn; ++y)
            for (int x = 45; x < 320 && !drawn; ++x) drawn = PixelAt(expected, x, y) != PixelAt(Screen, x, y);
        bands += drawn ? "1" : "0";
    }
    // Goes to standard error because that is the text EXPECT_EXIT matches; this runs in the child
    // process, whose variables the test cannot read.
    fprintf(stderr, "credits over %s, state %d, lines %s, elsewhere %ld, interference step %d\n",
            PictureOn(Screen).c_str(), GameState, bands.c_str(), elsewhere, StaticTick);
    SDL_FreeSurface(expected);
}

// Runs while the child exits, so it also lists a wait made after the flip, which
// DescribeCreditsFrame cannot see.
static void PrintWaitsAtExit()
{
    fprintf(stderr, "waits:");
    for (Uint32 wait : RecordedDelays) fprintf(stderr, " %u", (unsigned)wait);
    fprintf(stderr, "\n");
}

TEST(Screens, CreditsShowTheirLinesThenWait5000MsAndEndTheGameWithStatus0)
{
    OpenTestGame();
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_CREDITS);
    // Starting from 0 makes the printed step exactly 1 after a single pass.
    StaticTick = 0;
    Reset();
    FlipObserver = DescribeCreditsFrame;
    // The exit happens in a child process, so the test run goes on. The pattern is anchored at
    // both ends: a second flip, another wait or any stray output on standard error would fail it.
    EXPECT_EXIT(
        {
            atexit(PrintWaitsAtExit);
            DrawScreen();
        },
        testing::ExitedWithCode(0),
        "^credits over instructions, state 6, lines 1111, elsewhere 0, interference step 1\nwaits: 5000\n$");
}

TEST(Screens, GameStartShowsTheIntroThenBeginsPlayWithOneTarget)
{
    OpenTestGame();
    SwitchBackdrop("media/intro_320.png");
    SetGameState(STATE_GAME_START);
    Reset();
    std::string atFlip;
    // Taken at the flip itself: "0 waits" there and one wait of 500 afterwards prove that the
    // intro is shown before the pause.
    FlipObserver = [&] { atFlip = PictureOn(Screen) + ", " + std::to_string(RecordedDelays.size()) + " waits"; };
    ScriptRand({4});  // slot 5
    DrawScreen();
    EXPECT_EQ("intro, 0 waits", atFlip);
    EXPECT_EQ(1, FlipCount);
    EXPECT_EQ(std::vector<Uint32>{500}, RecordedDelays);
    EXPECT_EQ(NULL, Backdrop);
    EXPECT_EQ(STATE_PLAYING, GameState);
    EXPECT_EQ(5, RaisedSlot);
    // Checks all nine slots, so a second raised target fails as well as a missing one.
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(slot == 5, Targets[slot]->active != 0) << slot;
    // The lambda refers to the local atFlip, so it must be removed before the test returns; a
    // later flip would write to a dead string.
    FlipObserver = nullptr;
}

TEST(Screens, GameOverChoosesByTheTableAndFlipsWithoutDrawing)
{
    struct Case {
        int score;
        int state;
    } const cases[] = {
        {11, STATE_NAME_ENTRY},   // the best
        {3, STATE_NAME_ENTRY},    // equal to the last entry
        {2, STATE_SCORE_RESULT},  // below it
    };
    OpenTestGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The table is set again for each case, so that every score is judged against the same 10,
        // 5, 3.
        HighScoreTable.scores[0] = 10;
        HighScoreTable.scores[1] = 5;
        HighScoreTable.scores[2] = 3;
        SwitchBackdrop("media/instructions_320.png");
        // A plain green that differs from the backdrop, so that drawing the backdrop would show up
        // against the copy.
        SDL_FillRect(Screen, NULL, SDL_MapRGB(Screen->format, 0, 200, 0));
        SDL_Surface* before = CopySurface(Screen);
        Score = c.score;
        SetGameState(STATE_GAME_OVER);
        Reset();
        DrawScreen();
        // DrawScreen runs once, so only the choice of the next state is seen here, not that
        // state's own screen.
        EXPECT_EQ(c.state, GameState);
        EXPECT_EQ(1, FlipCount);
        EXPECT_EQ("", FirstDifference(before, Screen));
        EXPECT_TRUE(RecordedDelays.empty());
        SDL_FreeSurface(before);
    }
}

TEST(Screens, AStateOutsideOneToNineDrawsNothingAndDoesNotFlip)
{
    OpenTestGame();
    SwitchBackdrop("media/title_320.png");
    // The values just outside either end of the range, and a negative one.
    for (int state : {0, 10, -1}) {
        SCOPED_TRACE(state);
        SDL_FillRect(Screen, NULL, SDL_MapRGB(Screen->format, 0, 200, 0));
        SDL_Surface* before = CopySurface(Screen);
        SetGameState(state);
        int tick = StaticTick;
        Reset();
        DrawScreen();
        EXPECT_EQ(0, FlipCount);
        EXPECT_EQ("", FirstDifference(before, Screen));
        EXPECT_TRUE(RecordedDelays.empty());
        EXPECT_EQ(tick, StaticTick);
        // The unknown state is left in place, not replaced by a valid one.
        EXPECT_EQ(state, GameState);
        SDL_FreeSurface(before);
    }
}
