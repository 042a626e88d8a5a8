// The words the game shows on its screen, for players who cannot see it.
#ifndef GALLERY_SYSTEM_SHOWN_TEXT_H
#define GALLERY_SYSTEM_SHOWN_TEXT_H

// Called by DrawText with each text it draws on the Screen, in the order drawn. The page
// gathers a frame's texts and, when they differ from the last frame's, hands them to its
// screen reader's live region at the flip. A desktop and the console do nothing.
void NoteTextShown(const char* text);

#endif
