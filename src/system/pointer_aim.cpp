// Aiming with a mouse on a desktop: during play the pointer is a small crosshair, and a left
// click stands for the stick pushed towards the slot clicked.
#include "system/pointer_aim.h"

#include "system/buttons.h"
#include "system/player_input.h"

// Set by AimWithPointer: whether a game is being played.
static int Aiming = 0;
// Slots 1 to 9 at 0 to 8, as the playfield gave them.
static SDL_Rect ClickAreas[9];
// Made when play first begins, once the window is up; lives for the run.
static SDL_Cursor* Crosshair = NULL;

// The stick's button that aims at each slot, slot 1 to 9; the centre is the stick click.
static const int SlotButtons[9] = {
    BUTTON_UP_LEFT, BUTTON_UP,        BUTTON_UP_RIGHT, BUTTON_LEFT,       BUTTON_CLICK,
    BUTTON_RIGHT,   BUTTON_DOWN_LEFT, BUTTON_DOWN,     BUTTON_DOWN_RIGHT,
};

// A crosshair of 15 by 15 pixels: white lines edged in black, open in the middle, so that
// it shows on the room's dark and light parts alike. 'X' black, '.' white, ' ' clear.
static const char* const CrosshairRows[16] = {
    "      XXX       ", "      X.X       ", "      X.X       ", "      X.X       ",
    "      X.X       ", "XXXXXXX XXXXXXX ", "X.....   .....X ", "XXXXXXX XXXXXXX ",
    "      X.X       ", "      X.X       ", "      X.X       ", "      X.X       ",
    "      XXX       ", "                ", "                ", "                ",
};

static SDL_Cursor* MakeCrosshair()
{
    Uint8 data[16 * 2] = {0};
    Uint8 mask[16 * 2] = {0};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Uint8 bit = (Uint8)(0x80 >> (x % 8));
            char c = CrosshairRows[y][x];
            if (c == 'X') data[y * 2 + x / 8] |= bit;
            if (c != ' ') mask[y * 2 + x / 8] |= bit;
        }
    return SDL_CreateCursor(data, mask, 16, 16, 7, 6);
}

void SetClickAreas(const SDL_Rect areas[9])
{
    for (int slot = 0; slot < 9; ++slot) ClickAreas[slot] = areas[slot];
}

// While on, the pointer is the crosshair and a left click aims and fires (StickForClick);
// otherwise it is hidden and clicks do nothing.
void AimWithPointer(int on)
{
    on = on ? 1 : 0;
    if (on == Aiming) return;
    Aiming = on;
    // The shell sets its state before the window exists, and the tests without one.
    if (!SDL_GetVideoSurface()) return;
    if (on && !Crosshair) Crosshair = MakeCrosshair();
    if (on && Crosshair) SDL_SetCursor(Crosshair);
    SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

// How far a point lies from an area, squared; 0 inside it.
static long DistanceSquared(const SDL_Rect& area, int x, int y)
{
    long dx = x < area.x ? area.x - x : x >= area.x + area.w ? x - (area.x + area.w - 1) : 0;
    long dy = y < area.y ? area.y - y : y >= area.y + area.h ? y - (area.y + area.h - 1) : 0;
    return dx * dx + dy * dy;
}

// The slot (0 to 8) whose area holds the point, or else the nearest; the first on a tie.
static int SlotAt(int x, int y)
{
    int nearest = 0;
    for (int slot = 1; slot < 9; ++slot)
        if (DistanceSquared(ClickAreas[slot], x, y) < DistanceSquared(ClickAreas[nearest], x, y)) nearest = slot;
    return nearest;
}

int StickForClick(const SDL_MouseButtonEvent& click)
{
    if (!Aiming || click.button != SDL_BUTTON_LEFT) return -1;
    // Outside a scaled picture (the bars beside it on a whole screen) SDL's unsigned
    // coordinates wrap below 0.
    return SlotButtons[SlotAt((Sint16)click.x, (Sint16)click.y)];
}
