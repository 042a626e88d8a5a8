// The platform layer, the bottom of the game: the screen, the controls, the media decoders
// and the menu program. One header, implemented once per platform by the files of its
// folder (desktop/, console/, browser/) and the shared ones beside this header, chosen by
// the build; nothing above this layer knows which one it runs on.
//
// Calls                                  desktop/             console/         browser/
// Screen, TitleReached                   *platform_state.cpp  *platform_state  *platform_state
// SCREEN_DEPTH, PreparePlatform,         desktop.cpp          console.cpp      browser.cpp
//   CheckDisplay, CheckVideoDriver
// StartSdl, OpenAudio                    desktop_audio.cpp    console.cpp      browser.cpp
// OpenScreen, FlipScreen                 desktop_screen.cpp   console.cpp      browser.cpp
// NotePass                               frame_pacing.cpp     console.cpp      browser.cpp
// ColourKeyOf                            desktop.cpp          console.cpp      sdl_stand_ins.cpp
// DecodePicture, DecodeEffect,           *sdl_decoders.cpp    *sdl_decoders    browser_media.cpp
//   DecodeMusic
// InstallControls, CloseIsRequested,     desktop.cpp          console.cpp      browser.cpp
//   EndOnCloseRequest; their filter      *controls.cpp        (none)           browser.cpp,
//                                                                                *controls.cpp
// SetClickAreas, AimWithPointer          *pointer_aim.cpp     console.cpp      *pointer_aim
// TypeWithKeys, TypedCharacter           *controls.cpp        console.cpp      *controls.cpp
// KeepOnDisplayLoss                      x11/desktop_display  console.cpp      browser.cpp
//                                          (no_x11/ without Xlib)
// ExitToMenu, RefreshScoreFile           desktop.cpp          console.cpp      browser.cpp
// * a file shared by more than one platform, beside this header in system/.
// The SDL calls that emscripten's SDL lacks or gets wrong (surfaces, errors, cursors, event
// polling and filtering, readers over open files) are stood in for under SDL's own names in
// browser/sdl_stand_ins.cpp, which calls nothing of the game's (it reads the Screen, whose
// format SDL_DisplayFormat converts to).
#ifndef GALLERY_SYSTEM_PLATFORM_H
#define GALLERY_SYSTEM_PLATFORM_H

#include <SDL.h>
#include <SDL_mixer.h>

#include "system/buttons.h"

// The 320x240 surface every screen draws on: opened by OpenScreen, closed by SDL_Quit in
// ExitToMenu. Lives for the whole run.
extern SDL_Surface* Screen;

// Depth asked of SDL_SetVideoMode: the display's own on the console (16 bpp there);
// 16 on a desktop so that what a desktop or a test sees is what the console shows.
extern const int SCREEN_DEPTH;

// Set by start-up when the title is first shown. Before it, the only way to the hand-off
// is a fatal start-up failure.
extern int TitleReached;

// Called by main before anything else, with the command line. On a desktop, reads the
// options (--help prints the usage and ends with status 0; an unknown option ends with one
// line and status 2) and paces the flips at 60 a second; the tests, which never call it,
// run unpaced. The console takes no options. On both, SIGTERM, SIGINT and SIGHUP are noted
// as close requests from then on, before SDL is up (see CloseIsRequested).
void PreparePlatform(int argc, char** argv);

// Called by InitSystem before StartSdl. On a desktop with no display and no SDL video
// driver chosen, says so and ends the process, rather than letting SDL draw in the terminal.
void CheckDisplay();

// Called by InitSystem in place of SDL_Init; returns what SDL_Init returns. On a desktop
// whose sound device will not start (sdl12-compat's SDL_Init fails then, where classic SDL
// lets it pass), SDL comes up without its audio and OpenAudio plays silently. The device is
// blamed only when SDL comes up without it and its audio then fails on its own; when the
// first try failed for a passing reason (a display refusing one connection), SDL comes up
// whole. When SDL fails without its audio too, SDL's reason is that failure's.
int StartSdl(Uint32 flags);

// Called by InitSystem to open the audio device; returns what Mix_OpenAudio returns. On a
// desktop whose sound device cannot be opened, one line on standard error says that the
// game plays without sound and why, and SDL's dummy audio driver is opened in its place:
// music and effects then play to nothing. The console opens its device or fails.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize);

// Called by InitSystem right after StartSdl. On a desktop, unless SDL_VIDEODRIVER chose the
// driver, a display that SDL could not reach (a DISPLAY naming no server has SDL fall back
// to drawing text art in the terminal, or to drawing nowhere) ends the game with a message
// saying so, with SDL's reason. On the console, does nothing.
void CheckVideoDriver();

// Called by InitSystem once SDL is up: opens the 320x240 Screen (on a desktop, a window
// carrying the game's name). Returns the Screen, or no surface when the mode cannot be set.
SDL_Surface* OpenScreen();

// Called by every screen once its frame is drawn: shows the Screen. The console's flip waits
// for the display's retrace; a desktop's waits for the next 1/60 s tick in its place (once
// PreparePlatform has turned the pace on), and then switches to or from the whole screen
// when F11 or Alt+Enter asked for it.
void FlipScreen();

// Called by the main loop once per pass. On a desktop, when GALLERY_PASS_RATE is set in the
// environment, writes the passes of each second to standard error ("passes per second: 60.0"),
// with the most that a 60 Hz pace allows on this machine as busy as it is ("(at most, this
// busy: 60.0)").
void NotePass();

// Called by LoadPlayfield: the nine areas of the screen a mouse click aims at, slots 1 to 9.
// The console has no pointer.
void SetClickAreas(const SDL_Rect areas[9]);

// Called by SetGameState at every change, with 1 when play begins and 0 for any other
// state, and by DrawCredits with 0. On a desktop, while it is 1 the mouse pointer is a small
// crosshair and a left click in an area aims at its slot and fires (elsewhere, at the
// nearest slot) through the stick's and X's button presses; otherwise the pointer is hidden
// and clicks do nothing. The console has no pointer.
void AimWithPointer(int on);

// The colour key SDL_SetColorKey last set on a keyed surface, in the surface's own format:
// SDL 1.2 keeps it in the pixel format, emscripten's SDL nowhere the game can read.
Uint32 ColourKeyOf(const SDL_Surface* surface);

// Called by the picture and sound loaders with a media file they have opened and checked,
// reader at its first byte. Each takes the reader (released whatever happens) and returns
// the decoded picture, effect or music, or none with SDL's or the mixer's error set. The
// desktop and the console hand the reader to SDL_image and SDL_mixer, the music as a MOD
// module (the mixer would otherwise pick a decoder from the content). The browser's SDL
// decodes only files by name, the pictures as the page preloaded them, and plays the tune
// as the OGG rendered from the module beside it.
SDL_Surface* DecodePicture(const char* path, SDL_RWops* reader);
Mix_Chunk* DecodeEffect(const char* path, SDL_RWops* reader);
Mix_Music* DecodeMusic(const char* path, SDL_RWops* reader);

// Called by SetGameState at every change, with 1 on name entry and 0 for any other state.
// On a desktop and the page, while it is 1 a key that types a letter, the full stop or the
// exclamation mark (Shift+1 too) comes to the game as that character (see TypedCharacter)
// in place of its button, so the letters X, A, B, Y, L and R type there; every other key,
// Space and Return among them, keeps its button. A gamepad is not affected. The console has
// no keyboard: does nothing.
void TypeWithKeys(int on);

// Called by HandleEvents for each event it takes: the character (a capital letter, '.' or
// '!') a key typed while TypeWithKeys was on, or 0 for any other event. Never other than 0
// on the console.
int TypedCharacter(const SDL_Event* event);

// Called by InitSystem once joystick 0 is open. On a desktop, installs the event filter
// that turns keys and a gamepad into the console's button numbers and notes close requests.
// On the console, does nothing: the joystick's events reach the game untouched. On a
// desktop, SIGTERM, SIGINT and SIGHUP are then noted as close requests too, and a close
// asked for before the filter was there is noted.
void InstallControls();

// Called by the main loop after HandleEvents, before EndOnCloseRequest: true once the window
// was asked to close or the process to end (SIGTERM, SIGHUP), so that the game can first
// keep what must not be lost. On the console, true once the process was asked to end
// (SIGTERM, SIGINT, SIGHUP: the system going down, a launcher stopping the game).
bool CloseIsRequested();

// Called by InitSystem once the Screen is open, with what the game keeps when it is ended
// from outside; keep returns whether it kept anything. On a desktop whose X display goes
// away under the game (the window destroyed, the connection lost: an X error that ends the
// process), keep runs as the process ends, inside Xlib's handling (it must not draw), and
// when it kept something one line on standard error says the display went away; the process
// ends as it would have (status 1), though with the connection lost it ends without shutting
// SDL down over it, which can wait for ever. Elsewhere (no X, the console, the page), does
// nothing.
void KeepOnDisplayLoss(bool (*keep)());

// Called by the main loop after HandleEvents: ends the game with status 0 if the window
// was asked to close (on the console, the process to end; no hand-off to the menu then).
// Never called from inside SDL's event pump.
void EndOnCloseRequest();

// Called by the score file's save, under its lock, before it reads the table. On the page,
// whose files vanish with it, puts the table the browser's storage holds now (another window
// of the page may have saved since this one started) into "scores.dat"; not after a save the
// storage did not keep, whose table then stands. Elsewhere the file itself is the store:
// does nothing.
void RefreshScoreFile();

// The hand-off to the console's menu program: shuts SDL down, changes to the menu's
// directory and replaces the process. On a desktop there is no menu program: it shuts SDL
// down and ends the process, with status 0 once the title has been reached, 1 before that
// (a fatal start-up failure). When the console's menu program cannot start, the process
// ends with a failure status: SDL is down by then and nothing more can be shown.
void ExitToMenu();

#endif
