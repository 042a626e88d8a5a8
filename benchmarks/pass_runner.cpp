// Passes of one kind, game or floor, for counting the instructions of any build under any
// emulator (count_arm_instructions.sh runs it under qemu with our counting plugin): the
// difference between two runs of different lengths is the passes' own cost.
//   pass_runner PASS game|floor N      PASS: Playfield, Playing, Title or HighScores
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "passes.h"

int main(int argc, char** argv)
{
    PassKind* pass = NULL;
    for (PassKind& kind : Passes)
        if (argc == 4 && strcmp(argv[1], kind.name) == 0) pass = &kind;
    bool game = argc == 4 && strcmp(argv[2], "game") == 0;
    if (!pass || (!game && strcmp(argv[2], "floor") != 0)) {
        fprintf(stderr, "usage: pass_runner Playfield|Playing|Title|HighScores game|floor PASSES\n");
        return 2;
    }
    int passes = atoi(argv[3]);
    SetUpPasses(false);
    pass->setState();
    for (int i = 0; i < passes; ++i) {
        if (game && pass->setEachPass) pass->setState();
        if (game)
            GamePass();
        else
            DrawFrame(pass->frame);
    }
    return 0;
}
