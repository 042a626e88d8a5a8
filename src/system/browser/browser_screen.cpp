// The page's screen: the game's Screen in memory, shown on the page's canvas at each flip,
// and the texts it shows handed to the page's live region.
#include <SDL.h>
#include <emscripten.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "system/browser/browser_pacing.h"
#include "system/browser/sdl_stand_ins.h"
#include "system/controls.h"
#include "system/player_input.h"
#include "system/screen.h"
#include "system/shown_text.h"

// The Screen is the console's 16 bits; the page's canvas, 32-bit whatever is asked, gets
// each frame converted (FlipScreen).
const int SCREEN_DEPTH = 16;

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
    // The page's own keys (P, M, F) are letters on name entry.
    static bool typing = false;
    if (typing != TypingWithKeys()) {
        EM_ASM({
            Module.nameEntry = !!$0;
            if (Module.screenChanged) Module.screenChanged();
        }, TypingWithKeys());
    }
    typing = TypingWithKeys();
    HandOverShownText();
    KeepPace();
}
