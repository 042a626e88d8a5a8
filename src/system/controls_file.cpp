// The player's controls file, read line by line: a bad line is named and the rest apply.
#include "system/controls_file.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "system/controls.h"
#include "system/key_table.h"
#include "system/pad_layout.h"

// Turns the player's text into changes to two tables the event filter looks buttons up in: the key
// table, through BindKey, and PadButtons. ReadControlsFile loads the text, ApplyControls cuts it
// into numbered lines, and ApplyLine checks a line before changing a table. Lines apply in order,
// so a later one for the same key or position wins.
const char CONTROLS_FILE[] = "controls.txt";

static std::string Trimmed(const std::string& text)
{
    // The carriage return counts as blank, so a file with CR LF line ends reads the same.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Applies one line; returns why it cannot, or "" when it did (or had nothing to do).
static std::string ApplyLine(std::string line)
{
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty()) return "";
    size_t space = line.find_first_of(" \t");
    size_t equals = line.find('=');
    // In "key Z = X" the space is at 3 and the equals sign at 6, leaving " Z " between them as the
    // name; "key=Z X" is refused, its equals sign coming first.
    if (space == std::string::npos || equals == std::string::npos || equals < space)
        return "not 'key NAME = BUTTON' or 'pad NAME = BUTTON'";
    std::string what = line.substr(0, space);
    std::string name = Trimmed(line.substr(space, equals - space));
    std::string buttonName = Trimmed(line.substr(equals + 1));
    // -1 stands for "none" in both tables: BindKey then removes the key, and PressPosition pushes
    // nothing for the position.
    int button = buttonName == "none" ? -1 : ButtonNamed(buttonName.c_str());
    if (button < 0 && buttonName != "none") return "no console button is called '" + buttonName + "'";
    if (what == "key") {
        SDLKey key = KeyNamed(name.c_str());
        if (key == SDLK_UNKNOWN) return "no key is called '" + name + "'";
        // TranslateKey handles these before it looks at the key table, so a binding would have no
        // effect.
        if (key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_F11)
            return "the key '" + name + "' cannot be changed";
        // Fails only for a key not yet in a full table; one already there can still change.
        if (!BindKey(key, button)) return "too many keys";
        return "";
    }
    if (what == "pad") {
        int position = PadPositionNamed(name.c_str(), name.size());
        if (position < 0) return "no pad button is called '" + name + "'";
        // These positions move the stick without consulting PadButtons.
        if (IsDpadPosition(position) || position == PAD_LEFTX || position == PAD_LEFTY)
            return "the pad's '" + name + "' is the stick and cannot be changed";
        PadButtons[position] = button;
        return "";
    }
    return "a line starts with 'key' or 'pad', not '" + what + "'";
}

std::string ApplyControls(const std::string& text, const char* name)
{
    std::string complaints;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Blank and comment lines count too, so the number matches the player's editor.
        ++number;
        std::string why = ApplyLine(text.substr(start, end - start));
        if (!why.empty()) complaints += std::string(name) + ":" + std::to_string(number) + ": " + why + "\n";
        start = end + 1;
    }
    return complaints;
}

void ReadControlsFile(const char* path, bool named)
{
    FILE* file = fopen(path, "r");
    if (!file) {
        if (named) fprintf(stderr, "Cannot read the controls file %s: %s\n", path, strerror(errno));
        return;
    }
    std::string text;
    char chunk[4096];
    // A controls file is a few lines: anything past 64 KiB is no controls file.
    for (size_t got; text.size() < 65536 && (got = fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    fclose(file);
    fputs(ApplyControls(text, path).c_str(), stderr);
}
