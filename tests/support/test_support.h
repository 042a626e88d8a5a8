// What every test of the real game needs: SDL's dummy drivers, a 16-bit screen, the fonts,
// and joystick-0 button events pushed into SDL's queue.
#ifndef GALLERY_TESTS_TEST_SUPPORT_H
#define GALLERY_TESTS_TEST_SUPPORT_H

#include <SDL.h>

// Sets SDL's dummy video and audio drivers unless a test chose others.
void UseDummyDrivers();
// SDL video (and joystick) up, the game's Screen opened 320x240 at 16 bpp.
void OpenTestScreen();
// The game's two fonts loaded from media/.
void LoadTestFonts();
// The screen, fonts and interference strip: enough to draw every screen, as a game does
// once start-up has reached the title.
void OpenTestGame();

// Pushes a press or release of a joystick-0 button into SDL's queue.
void PushButton(int button, bool down = true);
// Pushes a press and a release.
void TapButton(int button);

// A mouse button's press at window pixel (x, y), as SDL hands it to an event filter.
SDL_Event MousePressEvent(int x, int y, Uint8 button = SDL_BUTTON_LEFT);

#endif
