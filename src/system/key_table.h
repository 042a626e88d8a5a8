// The keys the game knows, once: which console button each key stands for, and the names of
// keys and buttons that the usage, the player's controls file and the tests read.
#ifndef GALLERY_SYSTEM_KEY_TABLE_H
#define GALLERY_SYSTEM_KEY_TABLE_H

#include <SDL.h>

// A key that stands for one console button. The arrow keys are no entry: they are the stick
// through the filter's diagonals.
struct KeyButton {
    SDLKey key;
    int button;
};

// The keys as the game ships them, in the order the usage lists them.
extern const KeyButton DefaultKeys[];
extern const int DEFAULT_KEY_COUNT;

// The name a player writes for a key ("Return", "keypad 5", "A", "plus"), or NULL for a key
// the game gives no name.
const char* KeyName(SDLKey key);
// The key so named (case aside), or SDLK_UNKNOWN.
SDLKey KeyNamed(const char* name);

// The name of a console button ("START", "X", "volume up", "up-left", "stick click"), or NULL.
const char* ButtonName(int button);
// The button so named (case aside), or -1.
int ButtonNamed(const char* name);

#endif
