// The console's controls, as SDL reports them: the 19 buttons of joystick 0.
#ifndef GALLERY_SYSTEM_BUTTONS_H
#define GALLERY_SYSTEM_BUTTONS_H

enum {
    BUTTON_UP = 0,
    BUTTON_UP_LEFT = 1,
    BUTTON_LEFT = 2,
    BUTTON_DOWN_LEFT = 3,
    BUTTON_DOWN = 4,
    BUTTON_DOWN_RIGHT = 5,
    BUTTON_RIGHT = 6,
    BUTTON_UP_RIGHT = 7,
    BUTTON_START = 8,
    BUTTON_SELECT = 9,
    BUTTON_L = 10,
    BUTTON_R = 11,
    BUTTON_A = 12,
    BUTTON_B = 13,
    BUTTON_Y = 14,
    BUTTON_X = 15,
    BUTTON_VOL_UP = 16,
    BUTTON_VOL_DOWN = 17,
    BUTTON_CLICK = 18,
    BUTTON_COUNT = 19
};

#endif
