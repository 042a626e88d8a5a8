// The list of the game's pictures, in one place: start-up checks them, the tests and
// scripts that plant broken copies read it.
#ifndef GALLERY_MEDIA_PICTURES_H
#define GALLERY_MEDIA_PICTURES_H

struct PictureFile {
    const char* path;  // as the game opens it, from the folder it plays in
    int width;         // the size the game draws it at
    int height;
    bool keyed;     // magenta is transparent
    bool backdrop;  // a full-screen picture behind a screen
};

// Every picture the game loads during the run. The two fonts are not here: start-up loads
// them before this list is checked, and fails on them with a message of its own.
enum { GAME_PICTURE_COUNT = 11 };
extern const PictureFile GamePictures[GAME_PICTURE_COUNT];

#endif
