// Pads by position: SDL's mapping format read into a layout, and the console's buttons by
// position.
#include "system/pad_layout.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "system/buttons.h"

// clang-format off
const char* const PadPositionNames[PAD_POSITION_COUNT] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "lefttrigger", "righttrigger", "dpup", "dpdown", "dpleft", "dpright", "leftx", "lefty",
};

// The console's face buttons by position: X sat lowest (fire), A left, B right, Y top.
int PadButtons[PAD_POSITION_COUNT] = {
    BUTTON_X, BUTTON_B, BUTTON_A, BUTTON_Y,  // a (lower), b (right), x (left), y (top)
    BUTTON_SELECT, -1, BUTTON_START,         // back, guide, start
    BUTTON_CLICK, -1,                        // the stick clicks
    BUTTON_L, BUTTON_R,                      // the shoulders
    BUTTON_VOL_DOWN, BUTTON_VOL_UP,          // the triggers
    -1, -1, -1, -1, -1, -1,                  // the D-pad and the left stick: the stick
};
// clang-format on

PadLayout ActivePad = {};

int PadPositionNamed(const char* name, size_t length)
{
    for (int position = 0; position < PAD_POSITION_COUNT; ++position)
        if (strlen(PadPositionNames[position]) == length && strncmp(PadPositionNames[position], name, length) == 0)
            return position;
    return -1;
}

bool IsDpadPosition(int position)
{
    return position >= PAD_DPUP && position <= PAD_DPRIGHT;
}

// A whole number of digits alone, or -1.
static int NumberOf(const std::string& text)
{
    if (text.empty() || text.size() > 3) return -1;
    for (char c : text)
        if (!isdigit((unsigned char)c)) return -1;
    return atoi(text.c_str());
}

// An input as a mapping writes it ("b3", "h0.4", "+a2", "a1~"); kind 0 when it is none.
static PadInput InputOf(std::string text)
{
    PadInput input = {};
    PadInput none = {};
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        input.half = text[0] == '+' ? 1 : -1;
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '~') {
        input.inverted = true;
        text.pop_back();
    }
    if (text.size() < 2) return none;
    input.kind = text[0];
    std::string rest = text.substr(1);
    if (input.kind == 'h') {
        size_t dot = rest.find('.');
        if (dot == std::string::npos) return none;
        input.index = NumberOf(rest.substr(0, dot));
        input.hatBit = NumberOf(rest.substr(dot + 1));
        bool oneBit = input.hatBit > 0 && input.hatBit <= 8 && (input.hatBit & (input.hatBit - 1)) == 0;
        if (input.half || input.inverted || !oneBit) return none;
    } else if (input.kind == 'b' || input.kind == 'a') {
        input.index = NumberOf(rest);
        if (input.kind == 'b' && (input.half || input.inverted)) return none;
    } else {
        return none;
    }
    return input.index < 0 ? none : input;
}

bool ReadPadMapping(const std::string& mapping, PadLayout& layout)
{
    bool whole = true;
    size_t start = 0;
    while (start <= mapping.size()) {
        size_t end = mapping.find(',', start);
        if (end == std::string::npos) end = mapping.size();
        std::string field = mapping.substr(start, end - start);
        start = end + 1;
        size_t colon = field.find(':');
        // The GUID, the name and anything else without a position.
        if (colon == std::string::npos) continue;
        int position = PadPositionNamed(field.c_str(), colon);
        if (position < 0) continue;
        PadInput input = InputOf(field.substr(colon + 1));
        if (!input.kind) whole = false;
        layout.inputs[position] = input;
    }
    return whole;
}

// Whether name holds part, case aside.
static bool NameHolds(const char* name, const char* part)
{
    size_t length = strlen(part);
    for (const char* at = name; *at; ++at)
        if (strncasecmp(at, part, length) == 0) return true;
    return false;
}

PadLayout ChoosePadLayout(const char* name, const KnownPad* table, int count, const char* config)
{
    PadLayout layout = {};
    if (!name) name = "";
    // The mapping given for this very pad, the last of them as SDL takes the last.
    std::string given;
    for (const char* line = config ? config : ""; *line;) {
        const char* end = strchr(line, '\n');
        std::string text(line, end ? end - line : strlen(line));
        line = end ? end + 1 : line + text.size();
        size_t first = text.find(',');
        size_t second = first == std::string::npos ? first : text.find(',', first + 1);
        if (second != std::string::npos && text.compare(first + 1, second - first - 1, name) == 0 &&
            second - first - 1 == strlen(name))
            given = text;
    }
    if (!given.empty()) {
        ReadPadMapping(given, layout);
        return layout;
    }
    int row = count - 1;
    for (int i = 0; i < count - 1; ++i)
        if (*name && NameHolds(name, table[i].namePart)) {
            row = i;
            break;
        }
    if (count > 0) ReadPadMapping(table[row].mapping, layout);
    return layout;
}
