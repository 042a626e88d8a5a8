// The high-score screen.
#include "scores/high_score_screen.h"

#include <SDL.h>
#include <stdio.h>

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

void DrawHighScoreTable()
{
    DrawText(Screen, TextFont, 105, 25, "HIGH SCORES");
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        int y = 60 + 20 * slot;
        if (!HighScoreTable.names[slot].empty()) {
            DrawText(Screen, TextFont, 120, y, HighScoreTable.names[slot].c_str());
        }
        char scoreText[32];
        snprintf(scoreText, sizeof scoreText, " - %i", (int)HighScoreTable.scores[slot]);
        DrawText(Screen, TextFont, 155, y, scoreText);
    }
    DrawText(Screen, TextFont, 110, 130, "A to return");
}
