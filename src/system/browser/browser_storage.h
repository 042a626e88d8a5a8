// The page's store for the high-score file (browser_storage.cpp).
#ifndef GALLERY_SYSTEM_BROWSER_BROWSER_STORAGE_H
#define GALLERY_SYSTEM_BROWSER_BROWSER_STORAGE_H

// Puts the file as the browser's storage keeps it in place, before the game reads it.
void OpenScoreStorage();

#endif
