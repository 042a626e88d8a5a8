// A desktop built without Xlib's files: the window takes SDL's visual.
#include "system/desktop/desktop_screen.h"

void PreferVisualWithAlpha() {}
