// The entry of a three-character name for a new high score.
#include "scores/name_entry.h"

#include <SDL.h>

#include "media/BitmapFont.h"
#include "media/images.h"
#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "scores/score_file.h"
#include "session/game_session.h"
#include "system/platform.h"

const std::string NameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ .!";
int LetterIndex = 0;
int NameLength = 0;
std::string LetterText;

// The character at LetterIndex. The index only ever moves by wrapping, but a stray value
// must not read outside the alphabet.
static char CurrentCharacter() {
    if (LetterIndex < 0 || LetterIndex >= (int)NameAlphabet.size()) return NameAlphabet[0];
    return NameAlphabet[LetterIndex];
}

// The only place that writes into NameText: one character at a position within the name's
// three, replacing what stands there or lengthening the name (with blanks, should it ever
// end before the position). The name can never grow past three characters.
static void PutNameCharacter(int position, char character) {
    if (position < 0 || position >= HIGH_SCORE_NAME_LENGTH) return;
    if ((int)NameText.size() > position) {
        NameText[position] = character;
        return;
    }
    NameText.resize(position, ' ');
    NameText += character;
}

// The current character into LetterText and into the name at the unconfirmed position.
static void ShowCurrentCharacter() {
    LetterText = std::string(1, CurrentCharacter());
    PutNameCharacter(NameLength, LetterText[0]);
}

// Called by DrawScreen every pass in STATE_NAME_ENTRY: the confirmed characters followed by
// the current one, over the instructions backdrop.
void DrawNameEntry() {
    SDL_BlitSurface(Backdrop, NULL, Screen, NULL);
    ShowCurrentCharacter();
    DrawText(Screen, TextFont, 70, 58, "Diviriv-Ara! High Score!");
    DrawText(Screen, TextFont, 95, 88, "Enter your intials");
    DrawText(Screen, ScoreFont, 130, 125, NameText.c_str());
    DrawStaticAnimation();
    FlipScreen();
}

// Called by HandleEvents for LEFT in STATE_NAME_ENTRY; A wraps round to the exclamation mark.
void PreviousLetter() {
    int size = (int)NameAlphabet.size();
    LetterIndex = ((LetterIndex - 1) % size + size) % size;
}

// Called by HandleEvents for RIGHT in STATE_NAME_ENTRY; the exclamation mark wraps to A.
void NextLetter() {
    int size = (int)NameAlphabet.size();
    LetterIndex = ((LetterIndex + 1) % size + size) % size;
}

// Called by HandleEvents for B in STATE_NAME_ENTRY. The current character's place becomes a
// blank and the position steps back, so the next frame draws the current character over the
// last confirmed one. The current character stays what it was.
void DeleteLetter() {
    if (NameLength <= 0) return;
    PutNameCharacter(NameLength, ' ');
    --NameLength;
}

// Called by HandleEvents for X in STATE_NAME_ENTRY. The first two presses confirm a
// character each; the third enters the name, saves the table and opens the high scores.
void AddLetterOrConfirm() {
    if (NameLength < HIGH_SCORE_NAME_LENGTH - 1) {
        // X may come before the frame that shows the current character (the player still
        // firing as the game ends, or two presses in one pass): put it in first, so the
        // name has no gap.
        if ((int)NameText.size() <= NameLength) ShowCurrentCharacter();
        ++NameLength;
        return;
    }
    AddHighScore();
    SaveHighScores();
    SetGameState(STATE_HIGH_SCORES);
}

void TypeLetter(char character) {
    size_t index = NameAlphabet.find(character);
    if (index == std::string::npos) return;
    LetterIndex = (int)index;
    // What the frame between choosing and X would have shown: the character in its place.
    ShowCurrentCharacter();
    AddLetterOrConfirm();
}

// Called when the game is ended from outside in STATE_NAME_ENTRY (the window closed, SIGTERM
// or SIGHUP, the display gone): as an arcade does when its initials timer runs out, the score
// goes into the table under the characters confirmed so far (the one being chosen is not yet
// spelled), and the table is saved. The game ends right after.
void SaveNameSoFar() {
    if ((int)NameText.size() > NameLength) NameText.resize(NameLength < 0 ? 0 : NameLength);
    AddHighScore();
    SaveHighScores();
}
