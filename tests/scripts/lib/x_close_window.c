/* Asks a window to close as a window manager does when its close button is pressed: a
 * WM_PROTOCOLS ClientMessage carrying WM_DELETE_WINDOW, sent to the window itself.
 * (xdotool's windowclose destroys the window instead, which no player can do.) Given a key,
 * sends its press and release to the window first, in the same flush, so that the program
 * reads the key and the close together.
 *
 *   x_close_window WINDOW_ID [KEY]  on $DISPLAY; exit 0 when sent, 3 when the window does not
 *                                   take part in WM_DELETE_WINDOW, 2 on other errors
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: %s WINDOW_ID [KEY]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x_close_window: cannot open display\n");
        return 2;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    Atom* offered = NULL;
    int count = 0;
    int takesPart = 0;
    if (XGetWMProtocols(display, window, &offered, &count)) {
        for (int i = 0; i < count; ++i)
            if (offered[i] == deleteWindow) takesPart = 1;
        XFree(offered);
    }
    if (!takesPart) {
        fprintf(stderr, "x_close_window: window 0x%lx does not offer WM_DELETE_WINDOW\n", window);
        XCloseDisplay(display);
        return 3;
    }

    if (argc == 3) {
        KeySym key = XStringToKeysym(argv[2]);
        KeyCode code = key == NoSymbol ? 0 : XKeysymToKeycode(display, key);
        if (!code) {
            fprintf(stderr, "x_close_window: no key %s\n", argv[2]);
            XCloseDisplay(display);
            return 2;
        }
        for (int type = KeyPress; type <= KeyRelease; ++type) {
            XEvent press = {0};
            press.xkey.type = type;
            press.xkey.display = display;
            press.xkey.window = window;
            press.xkey.root = DefaultRootWindow(display);
            press.xkey.time = CurrentTime;
            press.xkey.x = press.xkey.y = press.xkey.x_root = press.xkey.y_root = 1;
            press.xkey.keycode = code;
            press.xkey.same_screen = True;
            XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &press);
        }
    }

    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event)) {
        fprintf(stderr, "x_close_window: XSendEvent failed\n");
        XCloseDisplay(display);
        return 2;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
