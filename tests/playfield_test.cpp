// The playfield frame read back from the screen: targets hidden on their rest rows and
// showing above the layer at the top of a rise, sparks over the scenery, the score line,
// and one set of surfaces per game.
#include <gtest/gtest.h>

#include "gallery/particles.h"
#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/screen.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/game_probes.h"
#include "support/pixels.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

namespace {

const SDL_Rect WholeScreen = {0, 0, 320, 240};
// Everything above the top row's highest point: the room and the score line only.
const SDL_Rect AboveTheTargets = {0, 0, 320, 90};

void OpenPlayfield()
{
    OpenTestGame();
    LoadPlayfield();
    Score = 0;
    ShotsLeft = 60;
}

// The top edge of the layer drawn right after a slot's row, and that layer.
int LayerTop(int slot)
{
    return slot <= 3 ? 120 : slot <= 6 ? 160 : 206;
}

SDL_Surface* LayerOver(int slot)
{
    return slot <= 3 ? RoomLayer1 : slot <= 6 ? RoomLayer2 : RoomLayer3;
}

void PutAtTop(int slot)
{
    Targets[slot]->SetActive(1);
    Targets[slot]->y = Targets[slot]->topY;
}

// The screen's value for a sprite pixel.
Uint32 SpriteValue(SDL_Surface* sprite, int x, int y)
{
    Uint8 r, g, b;
    SDL_GetRGB(PixelAt(sprite, x, y), sprite->format, &r, &g, &b);
    return ScreenValue(r, g, b);
}

void Pass()
{
    HandleEvents();
    UpdateGallery();
    DrawScreen();
}

// The score line is what the font module writes with ScoreFont at (127, 38) over the room,
// and it does show: the room alone differs from it, nowhere left of the pen's start.
void ExpectScoreLine(const char* text)
{
    SCOPED_TRACE(text);
    SDL_Surface* expected = RoomWithText(text, 127, 38);
    SDL_Surface* room = RoomWithText(NULL, 0, 0);
    EXPECT_EQ(CountDifferences(Screen, expected, AboveTheTargets), 0);
    EXPECT_GT(CountDifferences(Screen, room, AboveTheTargets), 0);
    int left = LeftmostDifference(Screen, room, AboveTheTargets);
    EXPECT_GE(left, 126);
    EXPECT_LE(left, 130);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(room);
}

}  // namespace

TEST(Playfield, ATargetOnItsRestRowIsHiddenUnderTheLayerOverThatRow)
{
    OpenPlayfield();
    DrawPlayfield();
    SDL_Surface* empty = CopyOfScreen();
    for (int slot = 1; slot <= 9; ++slot) {
        SCOPED_TRACE(slot);
        Targets[slot]->SetActive(1);
        DrawPlayfield();
        EXPECT_EQ(CountDifferences(Screen, empty, WholeScreen), 0);
        Targets[slot]->SetActive(0);
    }
    SDL_FreeSurface(empty);
}

TEST(Playfield, AtTheTopOfARiseTheUpperRowsStandAboveTheLayer)
{
    OpenPlayfield();
    DrawPlayfield();
    SDL_Surface* empty = CopyOfScreen();
    const int rowsAbove[10] = {0, 29, 29, 29, 37, 37, 37, 37, 37, 37};
    for (int slot = 1; slot <= 9; ++slot) {
        SCOPED_TRACE(slot);
        Target& target = *Targets[slot];
        ASSERT_EQ(LayerTop(slot) - target.topY, rowsAbove[slot]);
        PutAtTop(slot);
        DrawPlayfield();
        SDL_Surface* layer = LayerOver(slot);
        int wrong = 0;
        int spriteInLastRowAbove = 0;
        for (int r = 0; r < 50; ++r)
            for (int c = 0; c < 50; ++c) {
                int x = target.homeX + c, y = target.topY + r;
                bool opaque = !IsKeyedOut(target.image, c, r);
                Uint32 expected;
                if (y < LayerTop(slot)) {
                    expected = opaque ? SpriteValue(target.image, c, r) : PixelAt(empty, x, y);
                    if (opaque && y == LayerTop(slot) - 1) ++spriteInLastRowAbove;
                } else if (!IsKeyedOut(layer, x, y - LayerTop(slot))) {
                    expected = PixelAt(empty, x, y);
                } else {
                    continue;
                }
                if (PixelAt(Screen, x, y) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(spriteInLastRowAbove, 0);
        target.SetActive(0);
    }

    // All nine up at once: each shows its upper rows in its row's place.
    for (int slot = 1; slot <= 9; ++slot) PutAtTop(slot);
    DrawPlayfield();
    for (int slot = 1; slot <= 9; ++slot) {
        SCOPED_TRACE(slot);
        Target& target = *Targets[slot];
        int wrong = 0;
        for (int r = 0; r < rowsAbove[slot]; ++r)
            for (int c = 0; c < 50; ++c)
                if (!IsKeyedOut(target.image, c, r) &&
                    PixelAt(Screen, target.homeX + c, target.topY + r) != SpriteValue(target.image, c, r))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
    SDL_FreeSurface(empty);
}

TEST(Playfield, SparksLieOverAllTheSceneryAndTheTargets)
{
    OpenPlayfield();
    PutAtTop(5);
    DrawPlayfield();
    SDL_Surface* without = CopyOfScreen();
    struct Place {
        int x, y, frame;
    };
    // Over the room, each of the three layers, and the raised target of slot 5.
    const Place places[] = {{60, 70, 0}, {100, 150, 1}, {200, 190, 2}, {150, 225, 3}, {150, 130, 4}};
    ParticlePool.count = 0;
    for (const Place& p : places) {
        Particle& spark = ParticlePool.particles[ParticlePool.count++];
        spark = Particle();
        spark.x = p.x;
        spark.y = p.y;
        spark.life = 30;
        spark.frame = p.frame;
    }
    DrawPlayfield();
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        int wrong = 0, shown = 0;
        for (int dy = 0; dy < 5; ++dy)
            for (int dx = 0; dx < 5; ++dx) {
                int sheetX = 5 * p.frame + dx;
                bool opaque = !IsKeyedOut(ParticleSheet, sheetX, dy);
                Uint32 expected = opaque ? PixelAt(ParticleSheet, sheetX, dy) : PixelAt(without, p.x + dx, p.y + dy);
                shown += opaque;
                wrong += PixelAt(Screen, p.x + dx, p.y + dy) != expected;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(shown, 0);
    }
    SDL_FreeSurface(without);
}

TEST(Playfield, TheScoreLineFromTheFirstFrameToANegativeScore)
{
    OpenTestGame();
    SetGameState(STATE_TITLE);
    // Slot 1 is raised; every spark and choice after it draws 0 too.
    ScriptRandRepeat(0, 1000);
    TapButton(BUTTON_START);
    Pass();
    ASSERT_EQ(GameState, STATE_PLAYING);
    Pass();
    ExpectScoreLine("0/60");

    // A first shot at the centre misses slot 1.
    TapButton(BUTTON_X);
    Pass();
    EXPECT_EQ(Score, -1);
    ExpectScoreLine("-1/59");

    Score = -3;
    ShotsLeft = 41;
    DrawPlayfield();
    ExpectScoreLine("-3/41");
    Score = 12;
    ShotsLeft = 7;
    DrawPlayfield();
    ExpectScoreLine("12/7");
}

TEST(Playfield, ReleaseThenLoadLeavesOneSetOfSurfaces)
{
    OpenTestGame();
    LoadPlayfield();
    // A new game's load over a set still held releases it first.
    LoadPlayfield();
    ReleasePlayfield();
    ReleasePlayfield();
    SDL_Surface** surfaces[] = {&RoomLayer0, &RoomLayer1, &RoomLayer2, &RoomLayer3, &ParticleSheet};
    for (SDL_Surface** surface : surfaces) EXPECT_EQ(*surface, nullptr);

    LoadPlayfield();
    for (SDL_Surface** surface : surfaces) {
        ASSERT_NE(*surface, nullptr);
        EXPECT_EQ((*surface)->format->BitsPerPixel, Screen->format->BitsPerPixel);
        EXPECT_EQ(((*surface)->flags & SDL_SRCCOLORKEY) != 0, *surface != RoomLayer0);
    }
    EXPECT_EQ(RoomLayer0->w, 320);
    EXPECT_EQ(RoomLayer0->h, 140);
    EXPECT_EQ(ParticleSheet->w, 25);
    EXPECT_EQ(ParticleSheet->h, 5);
    // The set is freed at the end so that the leak checker sees only what a game would leak.
    ReleasePlayfield();
}
