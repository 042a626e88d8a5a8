/* Holds the compositing manager's selection of the DISPLAY's default screen until killed, so
   that the game takes a desktop with a compositing manager to be one (count_all.sh). It
   composites nothing. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    char name[32];
    snprintf(name, sizeof name, "_NET_WM_CM_S%d", DefaultScreen(display));
    Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, name, False), owner, CurrentTime);
    XSync(display, False);
    for (;;) pause();
}
