// What every test of the real game needs: SDL's dummy drivers, a 16-bit screen, the fonts,
// pushed button events, pixel reads, and control over the game's waits and random numbers.
#ifndef GALLERY_TESTS_TEST_SUPPORT_H
#define GALLERY_TESTS_TEST_SUPPORT_H

#include <SDL.h>
#include <initializer_list>
#include <string>
#include <vector>

// Waits the game asked for on the main thread, in order. The test build answers them at once
// unless SkipDelays is false.
extern std::vector<Uint32> RecordedDelays;
extern bool SkipDelays;
// Called on each main-thread wait, before it is answered: a test can look at the game's state
// at the moment the game stands still.
extern void (*DelayObserver)(Uint32 ms);

// rand() answers these values first, in order, then goes on with the C library's sequence.
void ScriptRand(std::initializer_list<int> values);
void ScriptRandRepeat(int value, int times);
extern long RandCalls;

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

// The colour of a screen pixel.
SDL_Color ScreenColour(int x, int y);
SDL_Color SurfaceColour(SDL_Surface* surface, int x, int y);
// Saves the screen as a BMP for looking at a failing frame.
void SaveScreen(const std::string& path);

// A fresh empty folder under /tmp; the caller may chdir into it.
std::string MakeTempDir();

#endif
