// The screen states and the menu-type screens. Each pass draws the current state's screen;
// the button handlers change the state and choose the backdrop.
#include "shell/screens.h"

#include <stdio.h>

#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/static_animation.h"
#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "system/menu_hand_off.h"
#include "system/player_input.h"
#include "system/screen.h"

// The acknowledgements under "Thanks to the following..".
static const char* const CreditLines[4] = {
    "Made by Tiny Top Studio",
    "SDL, SDL_image, SDL_mixer",
    "libmikmod, for the music",
    "And you, for playing!",
};

void DrawScreen()
{
    // The state is read once here, so when DrawGameStart or DrawGameOver changes it, the new
    // screen waits for the next pass, after that pass's events.
    switch (GameState) {
    case STATE_TITLE:
        DrawTitle();
        break;
    case STATE_PLAYING:
        DrawPlayfield();
        break;
    case STATE_INSTRUCTIONS:
        DrawInstructions();
        break;
    case STATE_GAME_START:
        DrawGameStart();
        break;
    case STATE_GAME_OVER:
        DrawGameOver();
        break;
    case STATE_CREDITS:
        DrawCredits();
        break;
    case STATE_HIGH_SCORES:
        DrawHighScoreScreen();
        break;
    case STATE_SCORE_RESULT:
        DrawScoreResult();
        break;
    case STATE_NAME_ENTRY:
        DrawNameEntry();
        break;
    default:
        break;
    }
}

static void BlitBackdrop()
{
    // With no rectangles given, the whole backdrop lands at the top left corner. Screens call this
    // first, since it would cover text already drawn.
    SDL_BlitSurface(Backdrop, NULL, Screen, NULL);
}

void DrawTitle()
{
    BlitBackdrop();
    DrawStaticAnimation();
    // Adds to the 6 ms wait in MainLoopPass, so a title pass idles for at least 16 ms.
    SDL_Delay(10);
    FlipScreen();
}

void DrawInstructions()
{
    BlitBackdrop();
    DrawText(Screen, TextFont, 90, 38, "Use the joystick to aim");
    DrawText(Screen, TextFont, 90, 58, "X to fire");
    DrawText(Screen, TextFont, 90, 118, "A to return to menu");
    DrawStaticAnimation();
    FlipScreen();
}

void DrawGameStart()
{
    BlitBackdrop();
    FlipScreen();
    // The flip comes first so that the picture shows during the wait. Presses queued meanwhile are
    // acted on in the next pass, under STATE_PLAYING.
    SDL_Delay(500);
    SDL_FreeSurface(Backdrop);
    // Cleared so that nothing later can reach the freed surface through Backdrop.
    Backdrop = NULL;
    SetGameState(STATE_PLAYING);
    RaiseRandomTarget();
}

void DrawGameOver()
{
    SetGameState(IsHighScore() ? STATE_NAME_ENTRY : STATE_SCORE_RESULT);
    FlipScreen();
}

void DrawScoreResult()
{
    // The fixed words take 11 characters and an int at most 11 more, so 23 bytes with the
    // terminator would do.
    char line[32];
    BlitBackdrop();
    snprintf(line, sizeof line, "You scored %d", Score);
    DrawText(Screen, TextFont, 110, 38, line);
    DrawText(Screen, TextFont, 105, 58, "That's shocking!");
    DrawText(Screen, TextFont, 55, 78, "Go buy Vandi's joystick mod");
    DrawText(Screen, TextFont, 100, 125, "Press A to return");
    DrawStaticAnimation();
    FlipScreen();
}

void DrawCredits()
{
    BlitBackdrop();
    DrawText(Screen, TextFont, 50, 38, "Thanks to the following..");
    // The rows fall at y 58, 78, 98 and 118; the bound must match the size of CreditLines.
    for (int line = 0; line < 4; ++line) DrawText(Screen, TextFont, 50, 58 + 20 * line, CreditLines[line]);
    DrawStaticAnimation();
    // Shown over a game too, where the state stays: the crosshair goes with the playfield.
    AimWithPointer(0);
    FlipScreen();
    // Blocks the caller, which may be HandleEvents when a press opened the credits, so no further
    // event is handled during the wait.
    SDL_Delay(5000);
    ExitToMenu();
}
