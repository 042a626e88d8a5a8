// Link-time stand-ins for SDL_Delay, rand, SDL_Flip and SDL's start (test_hooks.cpp, linked into the
// programs that drive the game in their own process): the game's code calls the real names,
// and these answer in its place so tests need not sit through the waits, can choose what
// the generator gives, and can watch every flip.
#ifndef GALLERY_TESTS_TEST_HOOKS_H
#define GALLERY_TESTS_TEST_HOOKS_H

#include <SDL.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Waits the game asked for on the main thread, in order. They are answered at once unless
// SkipDelays is false.
extern std::vector<Uint32> RecordedDelays;
extern bool SkipDelays;
// Called on each main-thread wait, before it is answered: a test can look at the game's state
// at the moment the game stands still.
extern void (*DelayObserver)(Uint32 ms);

// rand() answers these values first, in order, then goes on with the C library's sequence.
void ScriptRand(std::initializer_list<int> values);
void ScriptRandRepeat(int value, int times);
extern long RandCalls;

// Every SDL_Flip the game makes is counted here, and FlipObserver (when set) looks at the
// Screen just before the flip goes through.
extern int FlipCount;
extern std::function<void()> FlipObserver;

// SDL_Init and SDL_InitSubSystem, as the game calls them, answer these first, in order: a
// reason fails that call with SDL's error set to it, "" lets it through to SDL.
extern std::deque<std::string> SdlStarts;

// Called before each test of a program that runs many: nothing recorded, scripted or
// observed, the waits skipped, as in a process of its own.
void ResetHooks();

#endif
