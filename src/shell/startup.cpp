// Start-up and the main-loop pass.
#include "shell/startup.h"

#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/media_file.h"
#include "media/picture_file.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "scores/score_file.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "system/audio.h"
#include "system/lifecycle.h"
#include "system/menu_hand_off.h"
#include "system/player_input.h"
#include "system/screen.h"

// Without SDL, a screen or a font the game cannot run: when even the menu program cannot
// take over, the process ends here rather than drawing with what is not there.
static void FailStartUp()
{
    ExitToMenu();
    exit(EXIT_FAILURE);
}

// Called by InitSystem for each of the two fonts: the font, or none with problem saying why.
static Font* LoadGameFont(const char* path, std::string& problem)
{
    SDL_Surface* image = LoadPicture(path);
    if (!image) {
        problem = PrintableText(SDL_GetError());
        return NULL;
    }
    Font* font = LoadFont(image);
    if (!font) problem = "not a font (its top row has fewer than two magenta marker runs)";
    return font;
}

// What a game ended from outside keeps: during name entry, the score under the characters
// spelled so far; ended in the pass of the last shot, before name entry shows, a score that
// enters the table under no characters yet, as name entry would keep it. Once only, however
// many ways the end comes.
static bool KeepEntrySoFar()
{
    static bool kept = false;
    bool entering = GameState == STATE_NAME_ENTRY || (GameState == STATE_GAME_OVER && IsHighScore());
    if (kept || !entering) return false;
    kept = true;
    SaveNameSoFar();
    return true;
}

void InitSystem()
{
    CheckDisplay();
    if (StartSdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "Unable to initialize SDL: %s\n", SDL_GetError());
        FailStartUp();
    }
    atexit(SDL_Quit);
    CheckVideoDriver();
    if (!OpenScreen()) {
        fprintf(stderr, "Unable to set the video mode: %s\n", SDL_GetError());
        FailStartUp();
    }
    KeepOnDisplayLoss(KeepEntrySoFar);
    SDL_JoystickOpen(0);
    InstallControls();
    SDL_ShowCursor(SDL_DISABLE);
    if (OpenAudio(22050, AUDIO_S16LSB, 2, 128) < 0) {
        fprintf(stderr, "Unable to initialize audio: %s\n", SDL_GetError());
        ExitToMenu();
    }
    Score = 0;
    Music = LoadMusic("media/audio/pik.mod");
    PopSound = LoadEffect("media/audio/pop.wav");
    MissSound = LoadEffect("media/audio/miss.wav");
    std::string textProblem, scoreProblem;
    TextFont = LoadGameFont("media/Ftext.png", textProblem);
    ScoreFont = LoadGameFont("media/Fscore.png", scoreProblem);
    // Every screen writes with the text font; the game treats its loss like the score font's.
    // The message the game has always written comes first, then what went wrong with which.
    if (!ScoreFont || !TextFont) {
        fputs("An error occured while loading the font.", stderr);
        fputc('\n', stderr);
        if (!TextFont) fprintf(stderr, "Unable to load media/Ftext.png: %s\n", textProblem.c_str());
        if (!ScoreFont) fprintf(stderr, "Unable to load media/Fscore.png: %s\n", scoreProblem.c_str());
        FailStartUp();
    }
    // Without its music the game plays on silently (the loader has said why); the page's
    // mixer would fail on no music rather than refuse it.
    if (Music) Mix_PlayMusic(Music, -1);
}

void CheckPictures()
{
    bool missing = false;
    for (const PictureFile& picture : GamePictures) {
        if (CheckPictureFile(picture.path)) continue;
        fprintf(stderr, "Unable to load %s: %s\n", picture.path, PrintableText(SDL_GetError()).c_str());
        missing = true;
    }
    if (!missing) return;
    fflush(stderr);
    FailStartUp();
}

void StartUp()
{
    fputs("\n App started \n", stdout);
    fflush(stdout);
    srand(time(NULL));
    LoadHighScores();
    InitSystem();
    CheckPictures();
    LoadBackdrop("media/splash.png");
    SDL_BlitSurface(Backdrop, NULL, Screen, NULL);
    FlipScreen();
    SDL_Delay(2500);
    SetGameState(STATE_TITLE);
    TitleReached = 1;
    LoadStaticAnimation();
    SwitchBackdrop("media/title_320.png");
    DrawScreen();
    SDL_Delay(250);
}

void MainLoopPass()
{
    NotePass();
    Mix_Volume(-1, Volume);
    HandleEvents();
    // Closing the game during name entry keeps the score earned.
    if (CloseIsRequested()) KeepEntrySoFar();
    EndOnCloseRequest();
    UpdateGallery();
    DrawScreen();
    SDL_Delay(6);
}
