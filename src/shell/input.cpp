// The game's only input path: each press of a joystick-0 button (and each character typed
// on name entry), acted on by the state current when it is taken from the queue.
#include "shell/input.h"

#include <SDL.h>

#include "gallery/firing.h"
#include "gallery/playfield.h"
#include "media/images.h"
#include "media/sound.h"
#include "scores/high_score_screen.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/screens.h"
#include "system/buttons.h"
#include "system/player_input.h"

static void StartGame()
{
    SwitchBackdrop("media/intro_320.png");
    ShotsLeft = SHOTS_PER_GAME;
    Score = 0;
    LetterIndex = 0;
    NameText.clear();
    NameLength = 0;
    AimSlot = AIM_CENTRE;
    LoadPlayfield();
    SetGameState(STATE_GAME_START);
}

static void FireShot()
{
    Fire();
    ShotsLeft -= 1;
    if (ShotsLeft == 0) {
        ReleasePlayfield();
        SwitchBackdrop("media/instructions_320.png");
        SetGameState(STATE_GAME_OVER);
    }
}

static void LeaveGame()
{
    ReleasePlayfield();
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
}

static void ReturnToTitle()
{
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
}

static void OpenInstructions()
{
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_INSTRUCTIONS);
}

static void OpenHighScores()
{
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_HIGH_SCORES);
    DrawHighScoreScreen();
}

static void OpenCredits()
{
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_CREDITS);
    DrawCredits();
}

// The credits over the game or the instructions; the state stays as it is.
static void ShowCredits()
{
    SwitchBackdrop(GameState == STATE_GAME_START ? "media/title_320.png" : "media/instructions_320.png");
    DrawCredits();
}

// Stick directions aim at the slot lying that way from the centre; the click at the centre.
static int AimForButton(int button)
{
    static const int slots[BUTTON_UP_RIGHT + 1] = {2, 1, 4, 7, 8, 9, 6, 3};
    if (button == BUTTON_CLICK) return AIM_CENTRE;
    if (button >= BUTTON_UP && button <= BUTTON_UP_RIGHT) return slots[button];
    return 0;
}

static void ActOnPress(int button)
{
    if (button == BUTTON_VOL_UP || button == BUTTON_VOL_DOWN) {
        // Every state but the credits steps the volume.
        if (GameState >= STATE_TITLE && GameState <= STATE_NAME_ENTRY && GameState != STATE_CREDITS)
            StepVolume(button == BUTTON_VOL_UP ? 1 : 0);
        return;
    }
    switch (GameState) {
    case STATE_TITLE:
        if (button == BUTTON_START)
            StartGame();
        else if (button == BUTTON_SELECT)
            OpenCredits();
        else if (button == BUTTON_B)
            OpenHighScores();
        else if (button == BUTTON_Y)
            OpenInstructions();
        break;
    case STATE_PLAYING:
        if (AimForButton(button))
            AimSlot = AimForButton(button);
        else if (button == BUTTON_SELECT)
            ShowCredits();
        else if (button == BUTTON_A)
            LeaveGame();
        else if (button == BUTTON_X)
            FireShot();
        break;
    case STATE_INSTRUCTIONS:
        if (button == BUTTON_SELECT)
            ShowCredits();
        else if (button == BUTTON_A)
            ReturnToTitle();
        break;
    case STATE_GAME_START:
        if (button == BUTTON_SELECT)
            ShowCredits();
        else if (button == BUTTON_A)
            LeaveGame();
        break;
    case STATE_GAME_OVER:
    case STATE_HIGH_SCORES:
    case STATE_SCORE_RESULT:
        if (button == BUTTON_A) ReturnToTitle();
        break;
    case STATE_NAME_ENTRY:
        if (button == BUTTON_LEFT)
            PreviousLetter();
        else if (button == BUTTON_RIGHT)
            NextLetter();
        else if (button == BUTTON_B)
            DeleteLetter();
        else if (button == BUTTON_X)
            AddLetterOrConfirm();
        else if (button == BUTTON_A)
            ReturnToTitle();
        break;
    default:
        break;
    }
}

// The fire button re-centres the aim on its press and on its release, in every state.
static void ApplyAimRule(int button)
{
    if (button == BUTTON_X) AimSlot = AIM_CENTRE;
}

// A character typed on name entry is chosen and confirmed as with the stick and X, the aim
// rule included. Typed past the end of the name (the screen has changed), it does nothing.
static void ActOnTyping(int character)
{
    if (GameState != STATE_NAME_ENTRY) return;
    TypeLetter((char)character);
    ApplyAimRule(BUTTON_X);
}

void HandleEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_JOYBUTTONDOWN) {
            ActOnPress(event.jbutton.button);
            ApplyAimRule(event.jbutton.button);
        } else if (event.type == SDL_JOYBUTTONUP) {
            ApplyAimRule(event.jbutton.button);
        } else if (int character = TypedCharacter(&event)) {
            ActOnTyping(character);
        }
    }
}
