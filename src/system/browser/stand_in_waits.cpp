// SDL's wait, as the page's passes need it: the flip's wait and the game's delay after it are
// slept in one hand-back to the browser (sdl_stand_ins.h).
#include <SDL.h>
#include <emscripten.h>

#include "system/browser/sdl_stand_ins.h"

// When the wait the flip put off ends (emscripten_get_now's time), 0 for none.
static double WaitOwed = 0;

void OweWait(double until)
{
    WaitOwed = until;
}

// Hands the page back to the browser until the time given (emscripten_get_now's). Browsers
// hold timers back for a moment after a finger touches the screen, so the game wakes at
// whichever comes first of its timer and a frame the browser draws that is close enough;
// a wake within EARLY of the time counts as on time, so that frames drawn 60 times a second
// keep the 60 passes.
// clang-format off
EM_ASYNC_JS(void, WakeAt, (double until), {
    var EARLY = 2;
    await new Promise(function (wake) {
        var woken = false, timer = 0;
        function Look() {
            if (woken) return;
            if (performance.now() >= until - EARLY) {
                woken = true;
                clearTimeout(timer);
                wake();
                return;
            }
            requestAnimationFrame(Look);
        }
        timer = setTimeout(Look, Math.max(0, until - performance.now()));
        requestAnimationFrame(Look);
    });
});
// clang-format on

static void SleepUntil(double until)
{
    if (until > emscripten_get_now()) WakeAt(until);
}

void PayWait()
{
    if (WaitOwed <= 0) return;
    double until = WaitOwed;
    WaitOwed = 0;
    SleepUntil(until);
}

// The delay counts from the end of a wait the flip put off, and sleeps the two in one go.
extern "C" void SDL_Delay(Uint32 ms)
{
    double now = emscripten_get_now();
    double from = WaitOwed > now ? WaitOwed : now;
    WaitOwed = 0;
    SleepUntil(from + ms);
}
