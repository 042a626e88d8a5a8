// A desktop built without Xlib's files (the cross-built tests): nothing to watch.
#include "system/lifecycle.h"

void KeepOnDisplayLoss(bool (*)()) {}
