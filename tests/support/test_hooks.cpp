/*
 * Defines SDL_Delay, rand, SDL_Flip, SDL_Init and SDL_InitSubSystem under their real names, so the
 * game's calls land here first. Each records the call or takes a scripted answer from a queue,
 * then passes on to the real function or to random() when nothing replaces it. The queues and
 * counters are globals that carry over between tests until ResetHooks clears them.
 */
#include "support/test_hooks.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stdlib.h>

#include <deque>

std::vector<Uint32> RecordedDelays;
bool SkipDelays = true;
void (*DelayObserver)(Uint32 ms) = nullptr;
long RandCalls = 0;
int FlipCount = 0;
std::function<void()> FlipObserver;

// Taken during static initialisation, which runs on the main thread when the program starts.
static pthread_t MainThread = pthread_self();
static std::deque<int> ScriptedRand;

extern "C" void SDL_Delay(Uint32 ms)
{
    // SDL's own threads (the audio thread paces itself with it) get the real wait.
    bool onMain = pthread_equal(pthread_self(), MainThread);
    if (onMain) {
        // Recorded before the observer runs, so the observer finds its own wait last in the list.
        RecordedDelays.push_back(ms);
        if (DelayObserver) DelayObserver(ms);
        if (SkipDelays) return;
    }
    typedef void (*DelayFunction)(Uint32);
    static DelayFunction realDelay = (DelayFunction)dlsym(RTLD_NEXT, "SDL_Delay");
    realDelay(ms);
}

// The C library's rand is random() over the state that srand seeds.
extern "C" int rand(void) noexcept
{
    // Scripted answers count too.
    ++RandCalls;
    if (!ScriptedRand.empty()) {
        int value = ScriptedRand.front();
        ScriptedRand.pop_front();
        return value;
    }
    return (int)random();
}

// Adds behind values still waiting, so successive calls join into one sequence.
void ScriptRand(std::initializer_list<int> values)
{
    ScriptedRand.insert(ScriptedRand.end(), values.begin(), values.end());
}

void ScriptRandRepeat(int value, int times)
{
    for (int i = 0; i < times; ++i) ScriptedRand.push_back(value);
}

extern "C" int SDL_Flip(SDL_Surface* screen)
{
    ++FlipCount;
    if (FlipObserver) FlipObserver();
    typedef int (*FlipFunction)(SDL_Surface*);
    static FlipFunction realFlip = (FlipFunction)dlsym(RTLD_NEXT, "SDL_Flip");
    return realFlip(screen);
}

std::deque<std::string> SdlStarts;

void ResetHooks()
{
    RecordedDelays.clear();
    SkipDelays = true;
    DelayObserver = nullptr;
    RandCalls = 0;
    ScriptedRand.clear();
    FlipCount = 0;
    FlipObserver = nullptr;
    SdlStarts.clear();
}

// SDL_Init calls SDL_InitSubSystem itself: only the game's own calls take a scripted answer.
static bool InsideSdlStart = false;

typedef int (*StartFunction)(Uint32);

static int ScriptedStart(StartFunction realStart, Uint32 flags)
{
    // With SdlStarts holding "" and "no video", the first call goes through to SDL and the second
    // returns -1 with that error.
    if (!InsideSdlStart && !SdlStarts.empty()) {
        std::string reason = SdlStarts.front();
        SdlStarts.pop_front();
        if (!reason.empty()) {
            // The "%s" keeps a percent sign in the reason from being read as a format.
            SDL_SetError("%s", reason.c_str());
            return -1;
        }
    }
    InsideSdlStart = true;
    int result = realStart(flags);
    InsideSdlStart = false;
    return result;
}

extern "C" int SDL_Init(Uint32 flags)
{
    static StartFunction realInit = (StartFunction)dlsym(RTLD_NEXT, "SDL_Init");
    return ScriptedStart(realInit, flags);
}

extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    static StartFunction realInitSubSystem = (StartFunction)dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    return ScriptedStart(realInitSubSystem, flags);
}
