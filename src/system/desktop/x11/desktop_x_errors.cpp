// Xlib's error handlers, watched: the earlier ones (SDL's, then Xlib's) decide.
#include "system/desktop/x11/desktop_x_errors.h"

#include <X11/Xlib.h>

bool XErrorBeingHandled = false;
bool XConnectionLost = false;

static XErrorHandler EarlierErrorHandler = 0;
static XIOErrorHandler EarlierIOErrorHandler = 0;

static int WatchProtocolError(Display* display, XErrorEvent* error)
{
    XErrorBeingHandled = true;
    int result = EarlierErrorHandler(display, error);
    XErrorBeingHandled = false;
    return result;
}

// The connection is gone: Xlib ends the process when this returns, if nothing before did.
static int WatchConnectionError(Display* display)
{
    XErrorBeingHandled = true;
    XConnectionLost = true;
    return EarlierIOErrorHandler(display);
}

void WatchXErrors()
{
    // Xlib hands back its own default handlers when no other was set.
    EarlierErrorHandler = XSetErrorHandler(WatchProtocolError);
    EarlierIOErrorHandler = XSetIOErrorHandler(WatchConnectionError);
}
