// Where the desktop game stands while it runs: the folder it was started in when that holds
// the game's media, otherwise (an installed game) the player's own folder for it.
#ifndef GALLERY_SYSTEM_DESKTOP_FOLDERS_H
#define GALLERY_SYSTEM_DESKTOP_FOLDERS_H

#include <string>

// The player's folder for the game: $XDG_DATA_HOME/penga-gallery, or
// ~/.local/share/penga-gallery when XDG_DATA_HOME is unset, empty or relative. Empty when
// no home folder can be found.
std::string PlayerFolder();

// Called by PreparePlatform before anything else. Returns at once when the game is not
// installed (no data beside its executable's folder), and when it is installed and the
// working folder, other than the data folder itself, holds the game's media (media/ with the
// sprite and fonts the game loads first; any other media/ is not the game's). Otherwise makes
// the player's folder with a link to the data, changes into it and starts the program again
// there with the same arguments, so that everything loaded before main finds its files too;
// it does not return then. When the player's folder cannot be made, says so on standard
// error and uses a fresh temporary folder, so the scores last for that run only; the game
// started again there removes it as it ends (with the table and the link it made in it).
void EnterGameFolder(char** argv);

#endif
