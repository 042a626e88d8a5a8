// The console's controls, screen and menu program, and what stands in for them on a desktop.
#ifndef GALLERY_MEDIA_DEVICE_H
#define GALLERY_MEDIA_DEVICE_H

#include <SDL.h>

// The console's controls, as SDL reports them: the buttons of joystick 0.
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

// Depth asked of SDL_SetVideoMode: the display's own on the console (16 bpp there);
// 16 on a desktop so that what a desktop or a test sees is what the console shows.
extern const int SCREEN_DEPTH;

// Called by InitSystem before SDL_Init. On a desktop with no display and no SDL video
// driver chosen, says so and ends the process, rather than letting SDL draw in the terminal.
void CheckDisplay();

// Called by InitSystem once the screen is open: on a desktop, names the window.
void NameWindow();

// Called by InitSystem once joystick 0 is open. On a desktop, installs the event filter
// that turns keys and a gamepad into the console's button numbers and notes close requests.
// On the console, does nothing: the joystick's events reach the game untouched.
void InstallControls();

// Set by the event filter when the window is asked to close (the console has no window).
extern volatile int CloseRequested;

// Called by the main loop after HandleEvents: ends the game with status 0 if the window
// was asked to close. Never called from inside SDL's event pump.
void EndOnCloseRequest();

// The hand-off to the console's menu program: shuts SDL down, changes to the menu's
// directory and replaces the process. On a desktop there is no menu program: it shuts SDL
// down and ends the process, with status 0 once the title has been reached, 1 before that
// (a fatal start-up failure). When the console's menu program cannot start, the process
// ends with a failure status: SDL is down by then and nothing more can be shown.
void ExitToMenu();

// Keyboard and gamepad translation, exposed so that tests can check the tables.
// Returns the button for a key that maps to one button, or -1.
int ButtonForKey(SDLKey key);
// Returns the button for a gamepad button number, or -1.
int ButtonForPadButton(int padButton);
// Returns the stick direction button for a hat value, or -1 when centred.
int ButtonForHat(Uint8 hat);

#endif
