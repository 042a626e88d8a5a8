// The high-score table's insertions and ties, and the high-score screen's frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/static_animation.h"
#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/startup.h"
#include "system/screen.h"
#include "support/high_score_support.h"
#include "support/pixels.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

// Each game: its name and score, whether IsHighScore lets it in, then AddHighScore (called
// even for a score that does not qualify, which must change nothing).
TEST(HighScoreTable, InsertsAtTheFirstSlotTheScoreReachesWithTiesAbove)
{
    // The tables are unlike on purpose: the first has every slot free, the second ends in a tie (7
    // and 7), and the third has three different scores, so a new 7 meets either two equals or one.
    const Table empty = {{"", 0}, {"", 0}, {"", 0}};
    const Table twelveSevenSeven = {{"TOP", 12}, {"MID", 7}, {"LOW", 7}};
    const Table twelveNineSeven = {{"TOP", 12}, {"MID", 9}, {"LOW", 7}};
    const struct {
        const char* what;
        Table before;
        std::vector<Entry> games;
        // One answer per game, read by the same index as games, so both lists need the same
        // length.
        std::vector<bool> qualifies;
        Table after;
    } cases[] = {
        {"0 enters an empty table at the top", empty, {{"NEW", 0}}, {true}, {{"NEW", 0}, {"", 0}, {"", 0}}},
        {"a negative score does not enter an empty table", empty, {{"NEW", -1}}, {false}, empty},
        {"a tie with two entries goes above both",
         twelveSevenSeven,
         {{"NEW", 7}},
         {true},
         {{"TOP", 12}, {"NEW", 7}, {"MID", 7}}},
        {"below the last entry: no entry", twelveSevenSeven, {{"NEW", 6}}, {false}, twelveSevenSeven},
        {"above the best: everything moves down",
         twelveSevenSeven,
         {{"NEW", 13}},
         {true},
         {{"NEW", 13}, {"TOP", 12}, {"MID", 7}}},
        {"equal to the last, below the middle: replaces the last",
         twelveNineSeven,
         {{"NEW", 7}},
         {true},
         {{"TOP", 12}, {"MID", 9}, {"NEW", 7}}},
        {"equal to the best: the old best moves down with its name",
         twelveNineSeven,
         {{"NEW", 12}},
         {true},
         {{"NEW", 12}, {"TOP", 12}, {"MID", 9}}},
        {"two games in one run: the second ties the first and goes above",
         empty,
         {{"AAA", 5}, {"BBB", 5}},
         {true, true},
         {{"BBB", 5}, {"AAA", 5}, {"", 0}}},
        {"three games in one run, the third between the first two",
         empty,
         {{"AAA", 5}, {"BBB", 3}, {"CCC", 4}, {"DDD", 2}},
         {true, true, true, false},
         {{"AAA", 5}, {"CCC", 4}, {"BBB", 3}}},
        {"a file's unordered table is not sorted: the first slot reached wins",
         {{"A", 1}, {"B", 9}, {"C", 5}},
         {{"NEW", 3}},
         {true},
         {{"NEW", 3}, {"A", 1}, {"B", 9}}},
        {"a two-character name and one ending in a blank are kept whole",
         empty,
         {{"AB", 2}, {"CD ", 1}},
         {true, true},
         {{"AB", 2}, {"CD ", 1}, {"", 0}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case starts from its own table, while the games within a case build on each other:
        // after 5, 3 and 4 the table holds 5, 4, 3, so the fourth game's 2 is refused.
        SetTable(test.before);
        for (size_t game = 0; game < test.games.size(); ++game) {
            // Neither call below takes an argument; the score and the name reach them through
            // these globals. IsHighScore is asked first because AddHighScore may change the table
            // it judges by.
            Score = test.games[game].score;
            NameText = test.games[game].name;
            EXPECT_EQ(test.qualifies[game], IsHighScore()) << "game " << game;
            AddHighScore();
        }
        EXPECT_EQ(Describe(test.after), DescribeHeldTable());
    }
}

namespace {

// Entries stand 20 pixels apart, so a band this high (60 to 71 for the first) ends before the next
// entry begins at 80.
const int TEXT_HEIGHT = 12;  // the text font's glyphs

// Columns of the band of rows y to y + TEXT_HEIGHT where the screen differs from surface.
std::vector<int> DifferingColumns(SDL_Surface* surface, int y)
{
    // Filled from left to right, so front() is the leftmost differing column and an empty list
    // means the band matches.
    std::vector<int> columns;
    for (int x = 0; x < 320; ++x) {
        for (int row = y; row < y + TEXT_HEIGHT; ++row) {
            if (!SameColour(ScreenColour(x, row), SurfaceColour(surface, x, row))) {
                columns.push_back(x);
                // One differing pixel settles the column, which keeps it from being listed twice.
                break;
            }
        }
    }
    return columns;
}

}  // namespace

// Each row shows exactly the name at x 120 (nothing for an empty one) and " - score" at x 155,
// whatever the width of the name. The font itself draws the expected rows.
TEST(HighScoreScreen, ShowsEachEntryWithItsScoreAlwaysAtX155)
{
    // Must come first: the next line already reads the Screen's format.
    OpenTestGame();
    Uint32 navy = SDL_MapRGB(Screen->format, 0, 0, 96);
    // A backdrop of one flat colour makes whatever is drawn over it show up as a difference from a
    // blank surface.
    Backdrop = BlankLikeScreen(navy);
    SetTable({{"W.!", 60}, {"", 7}, {"I", -3}});
    const char* scoreTexts[] = {" - 60", " - 7", " - -3"};

    int tickBefore = StaticTick;
    // Leaves only the waits of the single draw below in the record, which must be one of 10 ms.
    RecordedDelays.clear();
    DrawHighScoreScreen();
    EXPECT_EQ(std::vector<Uint32>{10}, RecordedDelays);
    EXPECT_NE(tickBefore, StaticTick) << "the interference did not step";

    SDL_Surface* blank = BlankLikeScreen(navy);
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        int y = 60 + 20 * slot;
        SDL_Surface* expected = BlankLikeScreen(navy);
        DrawText(expected, TextFont, 120, y, HighScoreTable.names[slot].c_str());
        // Drawn apart from the name, at a fixed x, so a score that shifted with the name's width
        // would differ from this row.
        DrawText(expected, TextFont, 155, y, scoreTexts[slot]);
        EXPECT_EQ(std::vector<int>{}, DifferingColumns(expected, y));

        // The match above would also hold if DrawText drew nothing at all, so the row is compared
        // with a bare backdrop too, where some column has to differ.
        std::vector<int> drawn = DifferingColumns(blank, y);
        ASSERT_FALSE(drawn.empty());
        if (HighScoreTable.names[slot].empty()) {
            EXPECT_GE(drawn.front(), 155) << "something drawn where the empty name stands";
        } else {
            EXPECT_LT(drawn.front(), 155);
            // With a name present the leftmost drawn column lies from 120 to 154; without one,
            // nothing may appear before the score at 155.
            EXPECT_GE(drawn.front(), 120);
        }
        SDL_FreeSurface(expected);
    }
    // The heading and the hint are there, starting at their columns.
    for (int y : {25, 130}) {
        std::vector<int> drawn = DifferingColumns(blank, y);
        ASSERT_FALSE(drawn.empty()) << "nothing at y " << y;
        // Only a lower bound, as a glyph's own leftmost columns may be empty: 105 for the heading
        // at y 25, 110 for the hint at y 130.
        EXPECT_GE(drawn.front(), y == 25 ? 105 : 110);
    }
    SDL_FreeSurface(blank);
}
