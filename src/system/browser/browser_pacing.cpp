// The page's pace: the console's 60 passes a second, and a rest while the page is out of
// sight or paused.
#include <emscripten.h>

#include "system/browser/browser_pacing.h"
#include "system/browser/sdl_stand_ins.h"
#include "system/lifecycle.h"

// The page counts the passes in Module.passes, for whoever measures the pace from outside,
// and reads the gamepads (gamepads.js) once a pass, before the game reads its input.
void NotePass()
{
    PayWait();
    EM_ASM({
        Module.passes = (Module.passes || 0) + 1;
        if (Module.lookAtPads) Module.lookAtPads();
    });
}

// The console's flip waits for the 60 Hz retrace; here a steady clock stands in for it. A
// pass that ran late starts the count afresh rather than hurrying the ones after it.
static const double PASS_MS = 1000.0 / 60.0;
static double NextPass = 0;

// Whether the game should rest: the page out of sight (another tab, a minimised window, a
// locked phone) or the player's pause (page.js).
// clang-format off
EM_JS(int, PageResting, (), {
    return document.hidden || Module.paused ? 1 : 0;
});
// clang-format on

// Called while the page rests: its sound stops and the game waits until it is seen and not
// paused, then goes on where it was. The sound comes back as it was; a sound the browser had
// not yet let start starts if the gesture that ended the pause allows it. Resuming is not
// waited for: without a gesture it would wait for ever.
EM_ASYNC_JS(void, RestWhileAway, (), {
    var sound = SDL.audioContext;
    var playing = sound && sound.state === 'running';
    if (playing) await sound.suspend();
    await new Promise(function (back) {
        function Look() {
            if (document.hidden || Module.paused) return;
            document.removeEventListener('visibilitychange', Look);
            window.removeEventListener('pagepausechange', Look);
            back();
        }
        document.addEventListener('visibilitychange', Look);
        window.addEventListener('pagepausechange', Look);
    });
    var allowed = navigator.userActivation ? navigator.userActivation.isActive : playing;
    if (sound && (playing || allowed)) sound.resume().catch(function () {});
});

void KeepPace()
{
    if (PageResting()) {
        RestWhileAway();
        NextPass = 0;
    }
    double now = emscripten_get_now();
    if (now < NextPass) {
        // The wait hands the page back to the browser, which shows the frame meanwhile; it
        // is slept with the game's own delay after the flip.
        OweWait(NextPass);
        NextPass += PASS_MS;
    } else {
        NextPass = now + PASS_MS;
    }
}
