// The desktop's command line.
#ifndef GALLERY_SYSTEM_DESKTOP_OPTIONS_H
#define GALLERY_SYSTEM_DESKTOP_OPTIONS_H

// Set by --fullscreen: the screen opens on the whole display.
extern int StartFullscreen;

// Called by the desktop's PreparePlatform with main's arguments. --help writes the usage
// to standard output and ends with status 0; an option it does not know gets one line on
// standard error and status 2.
void ReadOptions(int argc, char** argv);

#endif
