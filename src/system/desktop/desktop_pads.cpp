// The pads a desktop knows. Linux numbers a pad's buttons in the order of their key codes
// (BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, ... then the D-pad's BTN_DPAD_*), so that a
// driver's choice of codes is its layout; SDL 1.2 (and SDL 2 under sdl12-compat) keep that
// order. Each row says where the positions are, in SDL's mapping format.
#include "system/desktop/desktop_pads.h"

#include <SDL.h>
#include <stdlib.h>

// The D-pad on hat 0 and the left stick on the first two axes, as most drivers report them.
#define HAT_DPAD "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,"

// xpad (Xbox 360, Xbox One, Series over USB): A B X Y by label, which is by position; the
// triggers are axes 2 and 5.
#define XBOX_PAD                                                                                                       \
    "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,leftstick:b9,"                     \
    "rightstick:b10,lefttrigger:a2,righttrigger:a5," HAT_DPAD
// The kernel's gamepad codes by position (BTN_SOUTH lower, BTN_EAST right, BTN_NORTH top,
// BTN_WEST left), then L1, R1, L2, R2, select, start, the menu button, the stick clicks:
// hid-sony and hid-playstation (cross, circle, triangle, square, ..., Create, Options, PS,
// L3, R3), and the built-in pads of today's aarch64 handhelds.
#define POSITION_PAD                                                                                                   \
    "a:b0,b:b1,y:b2,x:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,"                     \
    "start:b9,guide:b10,leftstick:b11,rightstick:b12,"
// The D-pad as buttons 13 to 16 (BTN_DPAD_*), after the others.
#define BUTTON_DPAD "dpup:b13,dpdown:b14,dpleft:b15,dpright:b16,leftx:a0,lefty:a1,"
// hid-nintendo (Switch Pro Controller, a Joy-Con pair): B (lower), A (right), X (top),
// Y (left), Capture, L, R, ZL, ZR, minus, plus, Home, the stick clicks.
#define NINTENDO_PAD                                                                                                   \
    "a:b0,b:b1,y:b2,x:b3,leftshoulder:b5,rightshoulder:b6,lefttrigger:b7,righttrigger:b8,back:b9,"                     \
    "start:b10,guide:b11,leftstick:b12,rightstick:b13," HAT_DPAD

const KnownPad DesktopPads[] = {
    {"X-Box", XBOX_PAD},
    {"Xbox", XBOX_PAD},
    {"PLAYSTATION(R)3", POSITION_PAD BUTTON_DPAD},
    {"Sony", POSITION_PAD HAT_DPAD},
    {"DualSense", POSITION_PAD HAT_DPAD},
    {"Wireless Controller", POSITION_PAD HAT_DPAD},
    {"Nintendo", NINTENDO_PAD},
    // Handhelds: Rockchip RK3326 and RK3566 devices, Allwinner H700 devices.
    {"retrogame_joypad", POSITION_PAD BUTTON_DPAD},
    {"GO-Super Gamepad", POSITION_PAD BUTTON_DPAD},
    {"GO-Advance Gamepad", POSITION_PAD BUTTON_DPAD},
    {"H700 Gamepad", POSITION_PAD BUTTON_DPAD},
    // Any other pad: the xpad order most pads copy, without triggers (on other pads axis 2
    // is often the right stick, at rest in its middle).
    {"", "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,leftstick:b9,"
         "rightstick:b10," HAT_DPAD},
};
const int DESKTOP_PAD_COUNT = (int)(sizeof DesktopPads / sizeof DesktopPads[0]);

void UseDesktopPad()
{
    const char* name = SDL_NumJoysticks() > 0 ? SDL_JoystickName(0) : NULL;
    ActivePad = ChoosePadLayout(name, DesktopPads, DESKTOP_PAD_COUNT, getenv("SDL_GAMECONTROLLERCONFIG"));
}
