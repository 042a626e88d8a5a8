// make_media <folder> [<icon folder>]: writes every picture, font, tune and sound effect of
// the game into <folder> (and <folder>/audio), and the desktop icons into <icon folder>
// (hicolor/NxN/apps/). The output depends on nothing but this code.
#include "media.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [<icon folder>]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    for (const std::string& d : {dir, dir + "/audio"})
        if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) {
            std::perror(d.c_str());
            return 1;
        }
    bool ok = MakeFonts(dir);
    ok = MakePictures(dir) && ok;
    ok = MakeAudio(dir) && ok;
    if (argc == 3) ok = MakeIcons(argv[2]) && ok;
    return ok ? 0 : 1;
}
