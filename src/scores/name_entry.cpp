// The entry of a three-character name for a new high score.
#include "scores/name_entry.h"

#include <SDL.h>

#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "scores/score_file.h"
#include "session/game_session.h"
#include "system/screen.h"

const std::string NameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ .!";
int LetterIndex = 0;
int NameLength = 0;
std::string LetterText;

// The character at LetterIndex. The index only ever moves by wrapping, but a stray value
// must not read outside the alphabet.
static char CurrentCharacter()
{
    if (LetterIndex < 0 || LetterIndex >= (int)NameAlphabet.size()) return NameAlphabet[0];
    return NameAlphabet[LetterIndex];
}

// Where NameText is spelled (a game start empties it, and SaveNameSoFar cuts off the
// character not yet confirmed): one character at a position within the name's three,
// replacing what stands there or lengthening the name (with blanks, should it ever end
// before the position). The name can never grow past three characters.
static void PutNameCharacter(int position, char character)
{
    if (position < 0 || position >= HIGH_SCORE_NAME_LENGTH) return;
    if ((int)NameText.size() > position) {
        NameText[position] = character;
        return;
    }
    NameText.resize(position, ' ');
    NameText += character;
}

// The current character into LetterText and into the name at the unconfirmed position.
static void ShowCurrentCharacter()
{
    LetterText = std::string(1, CurrentCharacter());
    PutNameCharacter(NameLength, LetterText[0]);
}

void DrawNameEntry()
{
    SDL_BlitSurface(Backdrop, NULL, Screen, NULL);
    ShowCurrentCharacter();
    DrawText(Screen, TextFont, 70, 58, "Diviriv-Ara! High Score!");
    DrawText(Screen, TextFont, 95, 88, "Enter your intials");
    DrawText(Screen, ScoreFont, 130, 125, NameText.c_str());
    DrawStaticAnimation();
    FlipScreen();
}

void PreviousLetter()
{
    int size = (int)NameAlphabet.size();
    LetterIndex = ((LetterIndex - 1) % size + size) % size;
}

void NextLetter()
{
    int size = (int)NameAlphabet.size();
    LetterIndex = ((LetterIndex + 1) % size + size) % size;
}

void DeleteLetter()
{
    if (NameLength <= 0) return;
    PutNameCharacter(NameLength, ' ');
    --NameLength;
}

void AddLetterOrConfirm()
{
    if (NameLength < HIGH_SCORE_NAME_LENGTH - 1) {
        // X may come before the frame that shows the current character (the player still
        // firing as the game ends, or two presses in one pass): put it in first, so the
        // name has no gap.
        if ((int)NameText.size() <= NameLength) ShowCurrentCharacter();
        ++NameLength;
        return;
    }
    SaveNewHighScore();
    SetGameState(STATE_HIGH_SCORES);
}

void TypeLetter(char character)
{
    size_t index = NameAlphabet.find(character);
    if (index == std::string::npos) return;
    LetterIndex = (int)index;
    // What the frame between choosing and X would have shown: the character in its place.
    ShowCurrentCharacter();
    AddLetterOrConfirm();
}

// As an arcade does when its initials timer runs out: the player keeps the place with what
// was spelled.
void SaveNameSoFar()
{
    if ((int)NameText.size() > NameLength) NameText.resize(NameLength < 0 ? 0 : NameLength);
    SaveNewHighScore();
}
