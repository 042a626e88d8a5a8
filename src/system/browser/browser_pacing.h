// The page's pace (browser_pacing.cpp).
#ifndef GALLERY_SYSTEM_BROWSER_BROWSER_PACING_H
#define GALLERY_SYSTEM_BROWSER_BROWSER_PACING_H

// Called at the end of each flip: rests while the page is out of sight or paused, then puts
// off the wait until the next pass is due.
void KeepPace();

#endif
