// What the whole-game programs share: a working folder of their own with the media linked
// in, aiming with the stick buttons, and the process's resident memory.
#ifndef GALLERY_TESTS_LONG_PLAY_PLAY_SUPPORT_H
#define GALLERY_TESTS_LONG_PLAY_PLAY_SUPPORT_H

#include <string>

// A fresh folder under /tmp holding only a link "media" to the repo's media folder.
std::string MakePlayFolder();
// Removes the folder and everything the game left in it (not what the link points at).
void RemovePlayFolder(const std::string& folder);

// The button that aims at slot 1 to 9 (the stick's eight directions, the click at the centre).
int AimButton(int slot);

// VmRSS of this process in kB, from /proc/self/status; -1 if it cannot be read.
long ResidentKilobytes();

#endif
