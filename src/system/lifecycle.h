// The run of the game on its platform, from main's first call to a close request.
#ifndef GALLERY_SYSTEM_LIFECYCLE_H
#define GALLERY_SYSTEM_LIFECYCLE_H

#include <SDL.h>

// Called by main before anything else, with the command line: reads the platform's
// options, if it has any. From then on SIGTERM, SIGINT and SIGHUP are noted as close
// requests, before SDL is up. The tests never call it.
void PreparePlatform(int argc, char** argv);

// Called by InitSystem before StartSdl: ends the process with a message when there is no
// display to draw on.
void CheckDisplay();

// Called by InitSystem in place of SDL_Init; returns what SDL_Init returns.
int StartSdl(Uint32 flags);

// Called by InitSystem right after StartSdl: ends the game with a message when SDL came up
// on a video driver nobody sees.
void CheckVideoDriver();

// Called by the main loop once per pass, to measure the pace where it is asked for.
void NotePass();

// Called by InitSystem once the Screen is open, with what the game keeps when it is ended
// from outside; keep returns whether it kept anything, and must not draw.
void KeepOnDisplayLoss(bool (*keep)());

// Called by the main loop after HandleEvents, before EndOnCloseRequest: true once the
// window was asked to close or the process to end, so that the game can first keep what
// must not be lost.
bool CloseIsRequested();

// Called by the main loop after HandleEvents: ends the game with status 0 if a close was
// requested. Never called from inside SDL's event pump.
void EndOnCloseRequest();

#endif
