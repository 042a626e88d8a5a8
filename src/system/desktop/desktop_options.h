// The desktop's command line.
#ifndef GALLERY_SYSTEM_DESKTOP_OPTIONS_H
#define GALLERY_SYSTEM_DESKTOP_OPTIONS_H

#include <stdio.h>

// Set by --controls FILE: the player's controls file to read in place of controls.txt in
// the game's folder, as an absolute path; NULL when not given.
extern const char* ControlsFile;

// Set by --fullscreen: the screen opens on the whole display.
extern int StartFullscreen;

// The window's pixels per Screen pixel, each way: --scale N, else DEFAULT_WINDOW_SCALE once
// ReadOptions has run (1 when SDL12COMPAT_WINDOW_SCALING has sdl12-compat scale the window);
// 1 for the tests and the replay, which never call it.
extern int WindowScale;
enum { DEFAULT_WINDOW_SCALE = 3, MAX_WINDOW_SCALE = 16 };

// Called by the desktop's PreparePlatform with main's arguments. --help writes the usage
// to standard output and ends with status 0; an option it does not know, or a scale that is
// not a whole number from 1 to MAX_WINDOW_SCALE, gets one line on standard error and status 2.
void ReadOptions(int argc, char** argv);

// The usage --help writes, the keys from the key table.
void WriteUsage(FILE* out);

#endif
