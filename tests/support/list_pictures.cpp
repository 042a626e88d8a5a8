// Prints the game's list of pictures, one path a line, for the test scripts that need it.
#include <stdio.h>

#include "media/pictures.h"

int main()
{
    for (const PictureFile& picture : GamePictures) printf("%s\n", picture.path);
    return 0;
}
