// The desktop's stand-in for the console's retrace: a flip waits for the next 1/60 s tick,
// so a pass runs no faster on a desktop than on the console's 60 Hz display.
#ifndef GALLERY_SYSTEM_FRAME_PACING_H
#define GALLERY_SYSTEM_FRAME_PACING_H

// Off until the desktop's PreparePlatform turns it on for a real run: the tests and the
// replay, which never run main, play as fast as the machine allows.
extern int FramePacing;

// Called by the desktop's FlipScreen before each flip. Sleeps until the tick that follows
// the last flip's by 1/60 s. A flip that comes later than its tick goes at once and the
// ticks go on from then: a slow pass is not made up for by a burst of fast ones.
void WaitForFrameTick();

#endif
