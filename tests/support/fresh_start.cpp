// Every test of a program that runs many starts where a process of its own would (CTest runs
// each in its own; run directly, the program runs them all in one): the stand-ins answering
// afresh, SDL and its mixer down, the environment and the working folder as the program
// found them, and the game's process-wide values and media handles as start-up finds them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gallery/particles.h"
#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/picture_file.h"
#include "media/sound.h"
#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "support/test_hooks.h"
#include "system/controls.h"
#include "system/desktop/desktop_options.h"
#include "system/desktop/frame_pacing.h"
#include "system/menu_hand_off.h"
#include "system/pad_layout.h"
#include "system/player_input.h"
#include "system/screen.h"

extern char** environ;

namespace {

// The program's environment and working folder as it started.
std::vector<std::string> StartEnvironment;
std::string StartFolder;
// The pads as start-up finds them (a test may load a layout or a controls file).
PadLayout StartPad;
int StartPadButtons[PAD_POSITION_COUNT];

void NoteProcessStart()
{
    StartPad = ActivePad;
    memcpy(StartPadButtons, PadButtons, sizeof PadButtons);
    for (char** entry = environ; *entry; ++entry) StartEnvironment.push_back(*entry);
    char* folder = getcwd(NULL, 0);
    if (folder) StartFolder = folder;
    free(folder);
}

// A test may choose SDL's drivers, or enter the game's folder as the desktop does.
void RestoreProcessStart()
{
    clearenv();
    for (const std::string& entry : StartEnvironment) {
        size_t equals = entry.find('=');
        if (equals != std::string::npos) setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
    if (!StartFolder.empty() && chdir(StartFolder.c_str()) != 0) abort();
}

void ResetGame()
{
    GameState = 0;
    AimSlot = 0;
    ShotsLeft = 0;
    Score = 0;
    RaisedSlot = 0;
    BurstX = 0;
    BurstY = 0;
    for (int slot = 1; slot <= 9; ++slot) {
        Targets[slot]->y = Targets[slot]->homeY;
        Targets[slot]->active = 0;
        Targets[slot]->step = 0;
    }
    ParticlePool.count = 0;
    Volume = 120;
    StaticTick = 0;
    StaticFrame = 0;
    HighScoreTable = HighScoreTableRecord();
    NameText.clear();
    LetterIndex = 0;
    NameLength = 0;
    LetterText.clear();
    TitleReached = 0;
    CloseRequested = 0;
    FullscreenRequested = 0;
    StartFullscreen = 0;
    WindowScale = 1;
    FramePacing = 0;
    UseShippedKeys();
    ActivePad = StartPad;
    memcpy(PadButtons, StartPadButtons, sizeof PadButtons);
}

// The mixer as before it first opened: closed, with no sounds and no channels. Its close
// keeps the count of the channels it frees, over which a later Mix_Volume(-1) would run (a
// test may have closed it itself): the count goes back to 0 through a mixer open on SDL's
// dummy driver.
void CloseMixer()
{
    if (!Mix_QuerySpec(NULL, NULL, NULL)) {
        if (Mix_AllocateChannels(-1) == 0) return;
        // Through SDL_InitSubSystem, so that the mixer's close shuts the audio down again.
        SdlStarts.clear();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) < 0) return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_FreeMusic(Music);
    Mix_FreeChunk(PopSound);
    Mix_FreeChunk(MissSound);
    Music = NULL;
    PopSound = NULL;
    MissSound = NULL;
    Mix_AllocateChannels(0);
    while (Mix_QuerySpec(NULL, NULL, NULL)) Mix_CloseAudio();
}

void ReleaseFont(Font*& font)
{
    if (!font) return;
    for (SDL_Surface* glyph : font->glyphs) SDL_FreeSurface(glyph);
    SDL_FreeSurface(font->surface);
    delete font;
    font = NULL;
}

// What the game loads for the whole run, a test may have loaded: the next test's loads would
// write over it.
void ReleaseMedia()
{
    ReleasePlayfield();
    SDL_FreeSurface(Backdrop);
    Backdrop = NULL;
    SDL_FreeSurface(StaticStrip);
    StaticStrip = NULL;
    ReleaseFont(TextFont);
    ReleaseFont(ScoreFont);
    ForgetCheckedPictures();
}

// SDL as a test may leave it: the pointer aiming (its crosshair shown), typing on,
// the mixer open, SDL up with a filter installed.
void ShutSdlDown()
{
    AimWithPointer(0);
    TypeWithKeys(0);
    CloseMixer();
    ReleaseMedia();
    if (SDL_WasInit(SDL_INIT_EVERYTHING)) SDL_Quit();
    SDL_SetEventFilter(NULL);
    Screen = NULL;
}

class FreshStart : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { NoteProcessStart(); }
    void OnTestStart(const testing::TestInfo&) override
    {
        RestoreProcessStart();
        ResetHooks();
        ResetGame();
    }
    void OnTestEnd(const testing::TestInfo&) override { ShutSdlDown(); }
};

}  // namespace

// The pointer's crosshair is made once for the run, as in the game, but SDL frees the cursor
// it shows as it shuts down, which a game never lives to see: whoever shuts SDL down (a test,
// the game's hand-off), SDL is first handed a spare cursor of its own to free in its place.
extern "C" void SDL_Quit(void)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        static Uint8 clear[1] = {0};
        SDL_Cursor* spare = SDL_CreateCursor(clear, clear, 8, 1, 0, 0);
        if (spare) SDL_SetCursor(spare);
    }
    typedef void (*QuitFunction)(void);
    static QuitFunction realQuit = (QuitFunction)dlsym(RTLD_NEXT, "SDL_Quit");
    realQuit();
}

namespace {

const bool Registered = (testing::UnitTest::GetInstance()->listeners().Append(new FreshStart), true);

}  // namespace
