// The pads a desktop (and a Linux handheld running the desktop build) knows by name.
#ifndef GALLERY_SYSTEM_DESKTOP_DESKTOP_PADS_H
#define GALLERY_SYSTEM_DESKTOP_DESKTOP_PADS_H

#include "system/pad_layout.h"

// The layouts of the common Linux pad drivers, by the joystick name SDL gives; the last row
// is the layout of a pad no row names.
extern const KnownPad DesktopPads[];
extern const int DESKTOP_PAD_COUNT;

// Called by InstallControls: makes joystick 0's layout the ActivePad, a mapping given for
// it in SDL_GAMECONTROLLERCONFIG over the table's.
void UseDesktopPad();

#endif
