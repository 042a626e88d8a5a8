// The game's pictures and their sizes.
#include "media/pictures.h"

// A row added here needs GAME_PICTURE_COUNT raised with it: an extra row does not compile, while a
// missing one leaves a null path. Sizes cover whole strips: 376x59 is four 94-pixel frames.
const PictureFile GamePictures[GAME_PICTURE_COUNT] = {
    {"media/penga.png", 50, 50, true, false},
    {"media/room.png", 320, 140, false, false},
    {"media/f160_120.png", 320, 60, true, false},
    {"media/f2_20_80.png", 320, 60, true, false},
    {"media/f3_0_34.png", 320, 34, true, false},
    {"media/dropa.png", 25, 5, true, false},
    {"media/statict_94_59.png", 376, 59, true, false},
    {"media/splash.png", 320, 240, false, true},
    {"media/title_320.png", 320, 240, false, true},
    {"media/intro_320.png", 320, 240, false, true},
    {"media/instructions_320.png", 320, 240, false, true},
};
