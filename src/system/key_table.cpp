// The key table and the names of keys and buttons.
#include "system/key_table.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "system/buttons.h"

// Pairs SDL keys with console buttons and translates both to and from names. KeyName builds names
// by rule for letters, digits, keypad digits and F1 to F12, and looks up the rest in NamedKeys.
// KeyNamed searches by calling KeyName for one key code after another, so a name added there is
// understood both ways. ButtonName and ButtonNamed share ButtonNames, whose order must follow the
// button numbers.
const KeyButton DefaultKeys[] = {
    {SDLK_KP7, BUTTON_UP_LEFT},
    {SDLK_KP8, BUTTON_UP},
    {SDLK_KP9, BUTTON_UP_RIGHT},
    {SDLK_KP4, BUTTON_LEFT},
    {SDLK_KP6, BUTTON_RIGHT},
    {SDLK_KP1, BUTTON_DOWN_LEFT},
    {SDLK_KP2, BUTTON_DOWN},
    {SDLK_KP3, BUTTON_DOWN_RIGHT},
    {SDLK_KP5, BUTTON_CLICK},
    {SDLK_RETURN, BUTTON_START},
    {SDLK_KP_ENTER, BUTTON_START},
    {SDLK_TAB, BUTTON_SELECT},
    {SDLK_a, BUTTON_A},
    {SDLK_ESCAPE, BUTTON_A},
    {SDLK_b, BUTTON_B},
    {SDLK_BACKSPACE, BUTTON_B},
    {SDLK_x, BUTTON_X},
    {SDLK_SPACE, BUTTON_X},
    {SDLK_y, BUTTON_Y},
    {SDLK_l, BUTTON_L},
    {SDLK_r, BUTTON_R},
    {SDLK_PLUS, BUTTON_VOL_UP},
    {SDLK_EQUALS, BUTTON_VOL_UP},
    {SDLK_KP_PLUS, BUTTON_VOL_UP},
    {SDLK_MINUS, BUTTON_VOL_DOWN},
    {SDLK_KP_MINUS, BUTTON_VOL_DOWN},
};
// Counted here because other files see DefaultKeys declared without a size and cannot use sizeof
// on it.
const int DEFAULT_KEY_COUNT = (int)(sizeof DefaultKeys / sizeof DefaultKeys[0]);

// Keys by name, beside the letters, digits and keypad digits, which are named by rule.
static const struct {
    SDLKey key;
    const char* name;
} NamedKeys[] = {
    {SDLK_RETURN, "Return"},
    {SDLK_KP_ENTER, "keypad Enter"},
    {SDLK_TAB, "Tab"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_SPACE, "Space"},
    {SDLK_PLUS, "plus"},
    {SDLK_EQUALS, "="},
    {SDLK_KP_PLUS, "keypad +"},
    {SDLK_MINUS, "minus"},
    {SDLK_KP_MINUS, "keypad -"},
    {SDLK_PERIOD, "."},
    {SDLK_COMMA, ","},
    {SDLK_SLASH, "/"},
    {SDLK_SEMICOLON, ";"},
    {SDLK_QUOTE, "'"},
    {SDLK_BACKQUOTE, "`"},
    {SDLK_LSHIFT, "left Shift"},
    {SDLK_RSHIFT, "right Shift"},
    {SDLK_LCTRL, "left Ctrl"},
    {SDLK_RCTRL, "right Ctrl"},
    {SDLK_LALT, "left Alt"},
    {SDLK_INSERT, "Insert"},
    {SDLK_DELETE, "Delete"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "Page Up"},
    {SDLK_PAGEDOWN, "Page Down"},
};

// clang-format off
static const char* const ButtonNames[BUTTON_COUNT] = {
    "up", "up-left", "left", "down-left", "down", "down-right", "right", "up-right",
    "START", "SELECT", "L", "R", "A", "B", "Y", "X", "volume up", "volume down", "stick click",
};
// clang-format on

const char* KeyName(SDLKey key)
{
    // Shared by all the names built by rule: the next such call overwrites it, so a caller that
    // keeps a name must copy it.
    static char name[16];
    if (key >= SDLK_a && key <= SDLK_z) {
        snprintf(name, sizeof name, "%c", 'A' + (key - SDLK_a));
        return name;
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        snprintf(name, sizeof name, "%c", '0' + (key - SDLK_0));
        return name;
    }
    if (key >= SDLK_KP0 && key <= SDLK_KP9) {
        snprintf(name, sizeof name, "keypad %c", '0' + (key - SDLK_KP0));
        return name;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // SDLK_F5 lies 4 above SDLK_F1, which gives 1 + 4, "F5".
        snprintf(name, sizeof name, "F%d", 1 + (key - SDLK_F1));
        return name;
    }
    for (const auto& named : NamedKeys)
        if (named.key == key) return named.name;
    return NULL;
}

SDLKey KeyNamed(const char* name)
{
    // The loop rewrites KeyName's buffer as it goes, so name must not point into it.
    for (int key = 0; key < SDLK_LAST; ++key) {
        const char* known = KeyName((SDLKey)key);
        if (known && strcasecmp(known, name) == 0) return (SDLKey)key;
    }
    return SDLK_UNKNOWN;
}

const char* ButtonName(int button)
{
    // The -1 that ButtonNamed returns for an unknown name gives NULL here.
    return button >= 0 && button < BUTTON_COUNT ? ButtonNames[button] : NULL;
}

int ButtonNamed(const char* name)
{
    // Each button below BUTTON_COUNT needs its entry in ButtonNames: a missing one would be NULL,
    // which strcasecmp cannot take.
    for (int button = 0; button < BUTTON_COUNT; ++button)
        if (strcasecmp(ButtonNames[button], name) == 0) return button;
    return -1;
}
