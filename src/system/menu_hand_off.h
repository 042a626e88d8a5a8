// The end of a run: the console's menu program takes over.
#ifndef GALLERY_SYSTEM_MENU_HAND_OFF_H
#define GALLERY_SYSTEM_MENU_HAND_OFF_H

// Set by start-up when the title is first shown. Before it, the only way to the hand-off
// is a fatal start-up failure.
extern int TitleReached;

// The hand-off to the console's menu program: shuts SDL down and ends the game's process,
// handing it to the menu program where there is one. Never returns.
void ExitToMenu();

#endif
