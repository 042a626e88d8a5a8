// The display's visual for sdl12-compat's window, in a file of its own: Xlib's header names
// a type Screen, as screen.h names the game's surface.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

#include "system/desktop/desktop_screen.h"

void PreferVisualWithAlpha()
{
    const char* chosen = getenv("SDL_VIDEO_X11_WINDOW_VISUALID");
    const char* name = getenv("DISPLAY");
    if ((chosen && *chosen) || !name || !*name) return;
    Display* display = XOpenDisplay(NULL);
    if (!display) return;
    // Without a compositing manager the X server itself blends a window of 32 bits onto the
    // screen at every update, which costs it more than the copy saves the game; with one,
    // every window is composited anyway.
    char manager[32];
    snprintf(manager, sizeof manager, "_NET_WM_CM_S%d", DefaultScreen(display));
    bool composited = XGetSelectionOwner(display, XInternAtom(display, manager, False)) != None;
    XVisualInfo visual;
    if (composited && XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &visual) &&
        visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF) {
        char id[32];
        snprintf(id, sizeof id, "0x%lx", (unsigned long)visual.visualid);
        setenv("SDL_VIDEO_X11_WINDOW_VISUALID", id, 0);
    }
    XCloseDisplay(display);
}
