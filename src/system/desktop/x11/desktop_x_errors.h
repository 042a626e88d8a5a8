// Xlib's handlers for the errors that end the process, in a file of their own: Xlib's
// header names a type Screen, as screen.h names the game's surface.
#ifndef GALLERY_SYSTEM_DESKTOP_X_ERRORS_H
#define GALLERY_SYSTEM_DESKTOP_X_ERRORS_H

// True while an X protocol error, or the loss of the connection, is in the hands of the
// handlers that were in place before WatchXErrors (SDL's, then Xlib's): those end the
// process with exit, or let it go on for an error SDL expects.
extern bool XErrorBeingHandled;
// True once the connection to the display is lost (Xlib ends the process then).
extern bool XConnectionLost;

// Called by KeepOnDisplayLoss once: puts handlers over those in place that mark
// XErrorBeingHandled around them. Those stay in charge.
void WatchXErrors();

#endif
