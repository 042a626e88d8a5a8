// The high-score screen.
#include "scores/high_score_screen.h"

#include <SDL.h>

#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "system/screen.h"

void DrawHighScoreScreen()
{
    SDL_BlitSurface(Backdrop, NULL, Screen, NULL);
    DrawStaticAnimation();
    DrawHighScoreTable();
    SDL_Delay(10);
    FlipScreen();
}

// " - " and the score in decimal, as printf's " - %i" writes it: the C library's formatter
// cost the console's CPU more than the rest of the table's text, three times a frame.
static void WriteScoreText(char (&text)[16], Sint32 score)
{
    char digits[12];
    int count = 0;
    Uint32 magnitude = score < 0 ? 0u - (Uint32)score : (Uint32)score;
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int at = 0;
    for (const char* head = " - "; *head; ++head) text[at++] = *head;
    if (score < 0) text[at++] = '-';
    while (count) text[at++] = digits[--count];
    text[at] = 0;
}

void DrawHighScoreTable()
{
    DrawText(Screen, TextFont, 105, 25, "HIGH SCORES");
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        int y = 60 + 20 * slot;
        if (!HighScoreTable.names[slot].empty()) {
            DrawText(Screen, TextFont, 120, y, HighScoreTable.names[slot].c_str());
        }
        char scoreText[16];
        WriteScoreText(scoreText, HighScoreTable.scores[slot]);
        DrawText(Screen, TextFont, 155, y, scoreText);
    }
    DrawText(Screen, TextFont, 110, 130, "A to return");
}
