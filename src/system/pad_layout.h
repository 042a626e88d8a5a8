// Pads by position: where a pad's buttons sit, read from its layout in SDL's game-controller
// mapping format, and the console button each position stands for. A platform brings its
// table of known layouts (by the joystick name SDL gives) and chooses one with
// ChoosePadLayout; the shared event filter (controls.cpp) applies whichever it chose.
#ifndef GALLERY_SYSTEM_PAD_LAYOUT_H
#define GALLERY_SYSTEM_PAD_LAYOUT_H

#include <string>

// A pad's controls by position, as SDL's mappings name them: PAD_A is the lower face
// button whatever its label, PAD_B the right one, PAD_X the left one, PAD_Y the top one.
enum PadPosition {
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_BACK,
    PAD_GUIDE,
    PAD_START,
    PAD_LEFTSTICK,
    PAD_RIGHTSTICK,
    PAD_LEFTSHOULDER,
    PAD_RIGHTSHOULDER,
    PAD_LEFTTRIGGER,
    PAD_RIGHTTRIGGER,
    PAD_DPUP,
    PAD_DPDOWN,
    PAD_DPLEFT,
    PAD_DPRIGHT,
    PAD_LEFTX,
    PAD_LEFTY,
    PAD_POSITION_COUNT
};

// SDL's name of each position ("a", "leftshoulder", "dpup", "leftx"), by PadPosition.
extern const char* const PadPositionNames[PAD_POSITION_COUNT];

// Returns the position SDL's mappings name so, or -1.
int PadPositionNamed(const char* name, size_t length);

// Where one position is on the joystick SDL opens: button N (bN), a bit of hat N (hN.M),
// or axis N (aN), or half of one (+aN, -aN), maybe upside down (aN~).
struct PadInput {
    char kind;  // 'b', 'h', 'a', or 0 where the pad has no such control
    int index;
    int hatBit;
    int half;  // +1 or -1 for half an axis, 0 for the whole
    bool inverted;
};

// A pad: each position's input.
struct PadLayout {
    PadInput inputs[PAD_POSITION_COUNT];
};

// One row of a platform's table: the layout of the pads whose SDL name holds namePart
// (case aside), as the fields of an SDL mapping ("a:b0,b:b1,...").
struct KnownPad {
    const char* namePart;
    const char* mapping;
};

// Reads the fields of an SDL mapping over layout: a whole line ("GUID,name,a:b0,...") or
// its fields alone. Fields of no position the game uses (rightx, misc1, platform) are
// skipped; returns false when a field of a position cannot be read.
bool ReadPadMapping(const std::string& mapping, PadLayout& layout);

// The layout of the pad SDL names so: the last line of config (SDL_GAMECONTROLLERCONFIG,
// lines apart) whose name field is that name, else the first row of table whose namePart
// the name holds, else the table's last row, the layout of a pad nobody named.
PadLayout ChoosePadLayout(const char* name, const KnownPad* table, int count, const char* config);

// The pad the event filter applies; the platform sets it when it installs its controls.
// Until then, a pad with no controls at all.
extern PadLayout ActivePad;

// The console button each position stands for, -1 for none, by PadPosition: the face
// buttons by position (lower X, left A, right B, top Y), the shoulders L and R, the
// triggers the volume, Back SELECT, Start START, the left stick's click the stick's click.
// The D-pad and the left stick are the stick and are not looked up here. The player's
// controls file may change them.
extern int PadButtons[PAD_POSITION_COUNT];

// Returns true for the D-pad's four positions.
bool IsDpadPosition(int position);

#endif
