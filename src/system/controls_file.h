// The player's controls file: keys and pad buttons changed, one a line.
//
//   # a comment
//   key Z = X            the Z key fires too
//   key Space = none     Space does nothing
//   pad y = START        the pad's top face button starts
//
// Keys by the names of the key table (key_table.h), pad buttons by SDL's names of their
// positions (a lower, b right, x left, y top, back, start, leftshoulder, ...), the console's
// buttons by their names, or none.
#ifndef GALLERY_SYSTEM_CONTROLS_FILE_H
#define GALLERY_SYSTEM_CONTROLS_FILE_H

#include <string>

// The file's name in the folder the game plays in, beside scores.dat.
extern const char CONTROLS_FILE[];

// Applies each good line of text (the file called name) to the key table and PadButtons.
// Returns one line of complaint for each bad line, "name:N: why", and nothing when all
// were good.
std::string ApplyControls(const std::string& text, const char* name);

// Called by a platform's InstallControls: reads the file at path and applies it, writing
// the complaints to standard error. A missing file is no complaint unless the player named
// it (named).
void ReadControlsFile(const char* path, bool named);

#endif
