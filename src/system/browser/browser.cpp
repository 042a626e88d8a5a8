// A web page: emscripten's SDL 1.2 on the page's canvas, keys, gamepads and clicks through
// the shared event filter, the console's pace, the high-score file kept in the browser's
// storage, and a still page in place of the console's menu program.
//
// emscripten's SDL 1.2 is a JavaScript emulation with gaps that the game's code must not
// see: sdl_stand_ins.cpp fills them under SDL's own names (error text, surfaces in memory
// with a working colour key, cursors, an event filter, readers over open files), so the
// layers above call SDL exactly as on the console; browser_media.cpp decodes the media as
// the page preloaded them, the tune as an OGG.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <math.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "system/audio.h"
#include "system/browser/sdl_stand_ins.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"
#include "system/player_input.h"
#include "system/score_storage.h"
#include "system/screen.h"
#include "system/shown_text.h"

// The Screen is the console's 16 bits; the page's canvas, 32-bit whatever is asked, gets
// each frame converted (FlipScreen).
const int SCREEN_DEPTH = 16;

// The page's files vanish with it: the score file's bytes are kept in the browser's local
// storage, put back before the game reads them (at start, and as a save begins) and stored
// again whenever the game has rewritten the file. A browser that refuses storage plays on
// with the table in memory; one whose storage is full says so and tries at the next save.
static const char* const SCORE_FILE = "scores.dat";
static const char* const STORAGE_KEY = "penga-shooting-gallery/scores.dat";

// Writes the kept bytes to path, if any; 0 when storage cannot be reached.
EM_JS(int, RestoreKeptFile, (const char* key, const char* path), {
    var kept;
    try {
        kept = window.localStorage.getItem(UTF8ToString(key));
    } catch (refused) {
        return 0;
    }
    if (kept !== null) {
        var bytes = new Uint8Array(kept.length);
        for (var i = 0; i < kept.length; ++i) bytes[i] = kept.charCodeAt(i) & 255;
        FS.writeFile(UTF8ToString(path), bytes);
    }
    return 1;
});

// Keeps the bytes of path, one character per byte. Returns 0 when kept, 1 when the browser's
// storage for the page is full, 2 when it refuses them for another reason.
EM_JS(int, KeepFile, (const char* key, const char* path), {
    try {
        var bytes = FS.readFile(UTF8ToString(path));
        var text = "";
        for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        window.localStorage.setItem(UTF8ToString(key), text);
        return 0;
    } catch (refused) {
        var full = refused && (refused.name === 'QuotaExceededError' || refused.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
                               refused.code === 22 || refused.code === 1014);
        return full ? 1 : 2;
    }
});

// Whether storage can be reached at all (it was read at start), and whether the last save
// went into it.
static bool StorageWorks = false;
static bool LastSaveKept = true;
// The score file as last kept: a save replaces it with a new file (a rename), so its inode
// changes even within the clock's tick.
static struct stat Kept;

static void TellPage(const char* note)
{
    EM_ASM({ if (Module.storageRefused) Module.storageRefused(UTF8ToString($0)); }, note);
}

static void NoteStorageRefused()
{
    StorageWorks = false;
    TellPage("This browser keeps no data for this page: the high scores last until the page is closed.");
}

// A save the storage would not take: said with its cause, and tried again at the next save.
static void NoteSaveNotKept(int why)
{
    TellPage(why == 1 ? "This browser's storage for this page is full: the new high score lasts until the page is "
                        "closed, unless there is room for the next one."
                      : "This browser would not keep the high scores this time: the new one lasts until the page "
                        "is closed, unless the next one is kept.");
}

static void KeepScoreFile()
{
    struct stat now;
    if (!StorageWorks || stat(SCORE_FILE, &now) != 0) return;
    bool same = now.st_ino == Kept.st_ino && now.st_mtime == Kept.st_mtime && now.st_size == Kept.st_size;
    if (same) return;
    Kept = now;
    int refused = KeepFile(STORAGE_KEY, SCORE_FILE);
    LastSaveKept = refused == 0;
    if (refused) NoteSaveNotKept(refused);
}

// The page's files vanish with it: the browser's storage is the store, and another window
// of the page may have saved since this one read it. Not after a save the storage did not
// keep, whose table then stands.
void RefreshScoreFile()
{
    if (!StorageWorks || !LastSaveKept) return;
    RestoreKeptFile(STORAGE_KEY, SCORE_FILE);
    if (stat(SCORE_FILE, &Kept) != 0) Kept = {};
}

void PreparePlatform(int, char**)
{
    StorageWorks = RestoreKeptFile(STORAGE_KEY, SCORE_FILE) != 0;
    if (!StorageWorks) NoteStorageRefused();
    if (stat(SCORE_FILE, &Kept) != 0) Kept = {};
}

// The page always has its canvas.
void CheckDisplay() {}
void CheckVideoDriver() {}
void KeepOnDisplayLoss(bool (*)()) {}

int StartSdl(Uint32 flags)
{
    return SDL_Init(flags);
}

// emscripten's mixer plays through Web Audio. The page (sound_controls.js) is handed its
// context and the mixer: it starts the context at the player's first gesture, puts its
// volume and mute over the music and the effects together, and drops the effects played
// while the browser holds the sound back.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    int status = Mix_OpenAudio(frequency, format, channels, chunkSize);
    EM_ASM({ if (Module.soundOpened && SDL.audioContext) Module.soundOpened(SDL.audioContext, SDL); });
    return status;
}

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

// The game draws on a Screen of its own in memory, in the console's layout; each flip turns
// it into the canvas's RGBA through a table of the colour of every Screen value, filled
// once, and hands the canvas the part that changed, at once: a still title changes only
// its television's static.
static const int WIDTH = 320;
static const int HEIGHT = 240;
static Uint32 CanvasColours[65536];
static Uint32 Frame[WIDTH * HEIGHT];

SDL_Surface* OpenScreen()
{
    if (!SDL_SetVideoMode(WIDTH, HEIGHT, SCREEN_DEPTH, SDL_HWSURFACE | SDL_DOUBLEBUF)) return NULL;
    Screen = SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, SCREEN_DEPTH, 0xF800, 0x07E0, 0x001F, 0);
    if (!Screen) return NULL;
    for (Uint32 value = 0; value < 65536; ++value) {
        Uint8 red, green, blue;
        SDL_GetRGB(value, Screen->format, &red, &green, &blue);
        CanvasColours[value] = 0xFF000000u | (Uint32)blue << 16 | (Uint32)green << 8 | red;
    }
    return Screen;
}

// Puts the frame's bytes (R, G, B, A) within the rectangle on the page's screen
// (screen_painter.js).
// clang-format off
EM_JS(void, ShowFrame, (const Uint32* frame, int left, int top, int right, int bottom), {
    Module.paintScreen(HEAPU8, frame, left, top, right, bottom);
});
// clang-format on

// The Screen as last converted, to find the rows that changed without converting them.
static Uint16 Shown[WIDTH * HEIGHT];
// Four Screen pixels at once.
static const int GROUP = 4;
static_assert(WIDTH % GROUP == 0, "rows are whole groups");

static bool SameGroup(const Uint16* one, const Uint16* other)
{
    uint64_t a, b;
    memcpy(&a, one, sizeof a);
    memcpy(&b, other, sizeof b);
    return a == b;
}

static void CopyScreenToCanvas()
{
    static bool drawn = false;
    int left = WIDTH, right = 0, top = HEIGHT, bottom = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        const Uint16* from = (const Uint16*)((const Uint8*)Screen->pixels + y * Screen->pitch);
        Uint16* was = Shown + y * WIDTH;
        int first = 0, end = WIDTH;
        if (drawn) {
            while (first < WIDTH && SameGroup(from + first, was + first)) first += GROUP;
            if (first == WIDTH) continue;
            while (SameGroup(from + end - GROUP, was + end - GROUP)) end -= GROUP;
        }
        Uint32* to = Frame + y * WIDTH;
        for (int x = first; x < end; ++x) {
            was[x] = from[x];
            to[x] = CanvasColours[from[x]];
        }
        if (first < left) left = first;
        if (end > right) right = end;
        if (top == HEIGHT) top = y;
        bottom = y + 1;
    }
    // The first frame goes whole: the canvas starts out clear, not black.
    drawn = true;
    if (right > left) ShowFrame(Frame, left, top, right, bottom);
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

// The texts drawn on the Screen since the last flip, one a line, and those the page last had.
static std::string FrameText;
static std::string SaidText;

void NoteTextShown(const char* text)
{
    FrameText += text;
    FrameText += '\n';
}

// The page's live region reads out what the screen shows; only a change is handed over.
static void HandOverShownText()
{
    if (FrameText != SaidText) {
        SaidText = FrameText;
        EM_ASM({ if (Module.screenText) Module.screenText(UTF8ToString($0)); }, SaidText.c_str());
    }
    FrameText.clear();
}

void FlipScreen()
{
    static bool shown = false;
    PayWait();
    CopyScreenToCanvas();
    // The page shows its loading until the game's first picture is on the screen.
    if (!shown) {
        shown = true;
        EM_ASM({ if (Module.screenShown) Module.screenShown(); });
    }
    // The game rewrites the score file only as name entry ends; looking for it at every
    // flip would cost more than the flip.
    // The page's own keys (P, M, F) are letters on name entry.
    static bool typing = false;
    if (typing || TypingWithKeys()) KeepScoreFile();
    if (typing != TypingWithKeys()) {
        EM_ASM({
            Module.nameEntry = !!$0;
            if (Module.screenChanged) Module.screenChanged();
        }, TypingWithKeys());
    }
    typing = TypingWithKeys();
    HandOverShownText();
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

// Browsers report the = and - keys by their key codes, which emscripten's SDL passes on.
static SDLKey PageKey(SDLKey key)
{
    if (key == 187) return SDLK_EQUALS;
    if (key == 189) return SDLK_MINUS;
    return key;
}

// A page input as the presses a key or a click would make: a button through the shared
// push, a typed character as a key's, a tap on the screen as a left click there (which aims
// and fires during play).
static void ApplyPageInput(const SDL_UserEvent& input)
{
    int first = (int)(intptr_t)input.data1;
    int second = (int)(intptr_t)input.data2;
    if (input.code == BUTTON_PRESS || input.code == BUTTON_RELEASE) {
        if (first >= 0 && first < BUTTON_COUNT) PushButtonEvent(first, input.code == BUTTON_PRESS);
        return;
    }
    // A character from the name field comes as a typed key's does, on name entry only.
    if (input.code == TYPED) {
        if (!TypingWithKeys()) return;
        SDL_Event typed = {};
        typed.type = SDL_USEREVENT;
        typed.user.type = SDL_USEREVENT;
        typed.user.code = first;
        SDL_PushEvent(&typed);
        return;
    }
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = first;
    click.button.y = second;
    TranslateEvent(&click);
}

// The filter for what only a page has (its own inputs, its own key codes); the rest goes
// through the shared one. Pointers and gamepads are the page's own (page_input.js,
// gamepads.js), which measure from the canvas's rectangle and know the browsers' standard
// pad layout: the same devices as emscripten's SDL reads them are dropped. Returns 1 for an
// event the game should see.
static int TranslatePageEvent(void*, SDL_Event* event)
{
    switch (event->type) {
    case PAGE_INPUT_EVENT:
        ApplyPageInput(event->user);
        return 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        return 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event->key.keysym.sym = PageKey(event->key.keysym.sym);
        return TranslateEvent(event);
    default:
        return TranslateEvent(event);
    }
}

// SDL_PollEvent's stand-in runs the filter on the page's inputs and on each event
// emscripten's SDL produced.
void InstallControls()
{
    SDL_SetEventFilter(TranslatePageEvent, NULL);
}

// A page is closed by its tab, and nothing of the game runs once it goes: there is no
// request to act on. The table is kept whenever the game rewrites it.
bool CloseIsRequested()
{
    return false;
}
void EndOnCloseRequest() {}

// No menu program: the page shows that the game has ended and offers to play again.
void ExitToMenu()
{
    // emscripten's SDL_Quit leaves the page's sound playing.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    SDL_Quit();
    // The page's error stream shows a line once it is ended; the font's message has no end.
    if (!TitleReached) fputc('\n', stderr);
    fflush(stdout);
    fflush(stderr);
    EM_ASM({ if (Module.showEndPage) Module.showEndPage($0); }, TitleReached);
    emscripten_force_exit(TitleReached ? EXIT_SUCCESS : EXIT_FAILURE);
}
