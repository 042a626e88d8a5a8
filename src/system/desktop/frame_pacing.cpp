// The desktop's pace: one flip per 1/60 s tick of the monotonic clock, and the count of the
// main loop's passes that shows it.
#include "system/desktop/frame_pacing.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include "system/lifecycle.h"

int FramePacing = 0;

static const long long NANOSECONDS = 1000000000LL;
static const long long TICK = NANOSECONDS / 60;

static long long Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * NANOSECONDS + now.tv_nsec;
}

// When the next flip may go: one tick after the last one; 0 before the first flip.
static long long NextTick = 0;
// For the pass count below: when the last flip went, and the time the flips since the count
// began would take if each waited no longer than its tick asks (a pass that works longer
// than a tick takes its own time).
static long long LastFlip = 0;
static long long ShortestTime = 0;

void WaitForFrameTick()
{
    if (!FramePacing) return;
    long long now = Now();
    if (LastFlip) ShortestTime += now - LastFlip > TICK ? now - LastFlip : TICK;
    if (NextTick > now) {
        timespec until = {(time_t)(NextTick / NANOSECONDS), (long)(NextTick % NANOSECONDS)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, NULL) == EINTR) {}
        now = NextTick;
    }
    LastFlip = now;
    NextTick = now + TICK;
}

// With GALLERY_PASS_RATE set (to anything but nothing, 0, no or false), each second's
// passes are written to standard error, so that the pace can be measured in a real window,
// beside the most that a 60 Hz pace allows on this machine as busy as it is (each pass as
// long as its work or its tick): a machine too busy for 60 passes is told from a pace that
// waits too long ("passes per second: 60.0 (at most, this busy: 60.0)"). Read once, at the
// first pass.
static int PassRateAsked = -1;
static long long PassesSince = 0;
static int Passes = 0;

void NotePass()
{
    if (PassRateAsked < 0) {
        const char* asked = getenv("GALLERY_PASS_RATE");
        PassRateAsked = asked && *asked && strcmp(asked, "0") != 0 && strcasecmp(asked, "no") != 0 &&
                        strcasecmp(asked, "false") != 0;
        PassesSince = Now();
        ShortestTime = 0;
    }
    if (!PassRateAsked) return;
    ++Passes;
    long long now = Now();
    if (now - PassesSince < NANOSECONDS) return;
    fprintf(stderr, "passes per second: %.1f (at most, this busy: %.1f)\n",
            Passes * (double)NANOSECONDS / (now - PassesSince),
            ShortestTime ? Passes * (double)NANOSECONDS / ShortestTime : 60.0);
    Passes = 0;
    PassesSince = now;
    ShortestTime = 0;
}
