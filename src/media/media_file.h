// Opening the game's media files: only regular files, never blocking on anything else.
#ifndef GALLERY_MEDIA_MEDIA_FILE_H
#define GALLERY_MEDIA_MEDIA_FILE_H

#include <SDL.h>

#include <string>

// Called by the picture and sound loaders for every media file: opens path for reading when
// it is a regular file. A FIFO or a device in its place is never waited on, and like a
// directory or a missing file gives no reader. Returns a reader that closes the file when
// released, or none with SDL_GetError() saying what is wrong in a few words (naming a
// missing media folder when the game was started elsewhere).
SDL_RWops* OpenMediaFile(const char* path);

// Called for every message that quotes bytes from a file (a chunk's name, a library's words
// about a file): the text with each byte outside printable ASCII shown as \xNN, so that a
// file cannot write control sequences to the player's terminal.
std::string PrintableText(const char* text, size_t length);
std::string PrintableText(const char* text);

#endif
