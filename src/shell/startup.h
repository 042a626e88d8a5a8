// The shell, the top layer: start-up, the main loop, the screens and the input dispatch,
// calling into every layer below. This file: start-up and the main-loop pass.
#ifndef GALLERY_SHELL_STARTUP_H
#define GALLERY_SHELL_STARTUP_H

// Called once by StartUp, after the score table has been read: brings up SDL, the screen,
// joystick 0 and the audio device, loads the music, effects and fonts and starts the music.
// A fatal failure takes the hand-off to the menu program.
void InitSystem();

// Called by StartUp after InitSystem, before the splash: every picture the game will ever
// load must be a whole PNG file of the size the game expects (checked without decoding).
// For each that is not, one line on standard error naming the file and the reason; then
// the fatal start-up path.
void CheckPictures();

// Called by main before the first pass: the start-up sequence, the start-up line, the seed,
// the score table, InitSystem, the picture check, the splash, the title. Leaves the game
// ready for its first pass.
void StartUp();

// Called by main, again and again for the rest of the run: one pass of the main loop
// (volume, events, gallery update, screen, 6 ms).
void MainLoopPass();

#endif
