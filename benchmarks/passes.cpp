// Main-loop passes of the game beside their floor, shared by the benchmark (times and
// callgrind's counts) and the pass runner (counts under qemu). A pass is what the main loop
// runs, waits left out: the event queue drained, the gallery updated, the screen drawn and
// flipped. The floor is the same frame drawn the fastest way SDL 1.2 blits it: built here from
// the media files, every picture converted to the screen's format with a run-length encoded
// colour key, one surface per glyph, spark frame and interference frame, every rectangle
// worked out beforehand. Before any pass is counted, each floor must leave the screen exactly
// as the game's pass does.
#include "passes.h"

#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <unistd.h>

#include "gallery/particles.h"
#include "gallery/playfield.h"
#include "gallery/targets.h"
#include "media/bitmap_font.h"
#include "media/images.h"
#include "media/static_animation.h"
#include "scores/high_score_table.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "system/screen.h"

static void Fail(const char* what)
{
    fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    exit(1);
}

// ---- The game's side: its state set for each pass ----

// Heights partway up each rise, so that no target reaches a turn within a pass.
static const int TargetLift[10] = {0, 10, 20, 30, 12, 24, 36, 8, 16, 40};
static ParticlePoolRecord FullPool;

static void SetPlayfieldState()
{
    for (int slot = 1; slot <= 9; ++slot) {
        Target& target = *Targets[slot];
        target.active = 1;
        target.step = -2;
        target.y = target.homeY - TargetLift[slot];
    }
    ParticlePool = FullPool;
    SetGameState(STATE_PLAYING);
}

// The typical pass of a game: one target up, no sparks.
static void SetPlayingState()
{
    SetPlayfieldState();
    for (int slot = 1; slot <= 9; ++slot) Targets[slot]->active = slot == 5;
    ParticlePool.count = 0;
}

static void SetTitleState()
{
    for (int slot = 1; slot <= 9; ++slot) Targets[slot]->active = 0;
    ParticlePool.count = 0;
    SwitchBackdrop("media/title_320.png");
    SetGameState(STATE_TITLE);
}

static void SetHighScoreState()
{
    SwitchBackdrop("media/instructions_320.png");
    SetGameState(STATE_HIGH_SCORES);
}

void GamePass()
{
    HandleEvents();
    UpdateGallery();
    DrawScreen();
}

static void SetUpGame(bool window)
{
    if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) Fail("SDL_Init");
    if (chdir(SOURCE_DIR) != 0) Fail("no source folder");
    if (!OpenScreen()) Fail("OpenScreen");
    // The targets loaded their sprite before main, relative to wherever the program started.
    for (int slot = 1; slot <= 9; ++slot)
        if (!Targets[slot]->image) Targets[slot]->image = LoadImage("media/penga.png", true, false);
    TextFont = LoadFont(IMG_Load("media/Ftext.png"));
    ScoreFont = LoadFont(IMG_Load("media/Fscore.png"));
    LoadStaticAnimation();
    LoadPlayfield();
    if (!TextFont || !ScoreFont || !StaticStrip || !RoomLayer0 || !ParticleSheet || !Targets[1]->image)
        Fail("media did not load");
    Score = -12;
    ShotsLeft = 37;
    AimSlot = 5;
    // Two hits' worth of sparks, seven passes old: spread out, all alive for the pass.
    srand(1);
    SpawnBurst(Targets[5]->homeX + 25, Targets[5]->homeY - 10, 255, 0, 0, 2, 60);
    SpawnBurst(Targets[3]->homeX + 25, Targets[3]->homeY - 10, 255, 0, 0, 2, 60);
    for (int pass = 0; pass < 7; ++pass) UpdateParticles();
    FullPool = ParticlePool;
    const char* names[HIGH_SCORE_SLOTS] = {"ACE", "BOB", "CAT"};
    const Sint32 scores[HIGH_SCORE_SLOTS] = {48, 31, -5};
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        HighScoreTable.names[slot] = names[slot];
        HighScoreTable.scores[slot] = scores[slot];
    }
}

// ---- The floor: the same frames from pictures stored the fastest way ----

void DrawFrame(const Frame& frame)
{
    for (const Blit& blit : frame) {
        SDL_Rect place = blit.place;
        SDL_BlitSurface(blit.image, NULL, Screen, &place);
    }
    FlipScreen();
}

// A picture file in the screen's format, its magenta (or given key colour) run-length keyed.
static SDL_Surface* Stored(SDL_Surface* loaded, const SDL_Color* key)
{
    if (!loaded) Fail("IMG_Load");
    SDL_Surface* converted = SDL_ConvertSurface(loaded, Screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (!converted) Fail("SDL_ConvertSurface");
    if (key)
        SDL_SetColorKey(converted, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                        SDL_MapRGB(converted->format, key->r, key->g, key->b));
    return converted;
}

static const SDL_Color Magenta = {255, 0, 255, 0};

static Uint32 RawPixel(SDL_Surface* s, int x, int y)
{
    Uint8* p = (Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    return s->format->BytesPerPixel == 2 ? *(Uint16*)p : *(Uint32*)p;
}

// A rectangle of sheet cut out as a surface of its own, keyed like the sheet.
static SDL_Surface* Cut(SDL_Surface* sheet, SDL_Rect area, Uint32 key)
{
    SDL_PixelFormat* f = sheet->format;
    SDL_Surface* piece =
        SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
    if (!piece) Fail("SDL_CreateRGBSurface");
    SDL_Rect whole = area;
    SDL_BlitSurface(sheet, &whole, piece, NULL);
    SDL_SetColorKey(piece, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    return piece;
}

// A font measured from its marker row, each glyph a surface, laid out the way the game
// writes a line: the pen moves by the gap between marker runs, a glyph starts half its
// run's width left of the pen, codes without a glyph move the pen by the space's width.
struct FloorFont {
    std::vector<int> starts, ends;  // marker runs
    std::vector<SDL_Surface*> glyphs;
};

static FloorFont MakeFloorFont(const char* path)
{
    SDL_Surface* sheet = Stored(IMG_Load(path), NULL);
    Uint32 marker = SDL_MapRGB(sheet->format, 255, 0, 255);
    Uint32 keyValue = RawPixel(sheet, 0, sheet->h - 1);  // the bottom-left pixel's colour
    FloorFont font;
    for (int x = 0; x < sheet->w; ++x) {
        if (RawPixel(sheet, x, 0) != marker) continue;
        font.starts.push_back(x);
        while (x < sheet->w && RawPixel(sheet, x, 0) == marker) ++x;
        font.ends.push_back(x);
    }
    for (size_t k = 0; k + 1 < font.starts.size(); ++k) {
        int left = (font.starts[k] + font.ends[k]) / 2, right = (font.starts[k + 1] + font.ends[k + 1]) / 2;
        font.glyphs.push_back(Cut(sheet, {(Sint16)left, 1, (Uint16)(right - left), (Uint16)(sheet->h - 1)}, keyValue));
    }
    SDL_FreeSurface(sheet);
    return font;
}

static void AddText(Frame& frame, const FloorFont& font, int x, int y, const char* text)
{
    int pen = x;
    for (const unsigned char* c = (const unsigned char*)text; *c; ++c) {
        size_t k = *c - 33;
        if (*c <= 32 || k >= font.glyphs.size()) {
            pen += font.starts[1] - font.ends[0];
            continue;
        }
        float runWidth = (float)(font.ends[k] - font.starts[k]);
        frame.push_back({font.glyphs[k], {(Sint16)(int)((float)pen + runWidth * -0.5f), (Sint16)y, 0, 0}});
        pen += font.starts[k + 1] - font.ends[k];
    }
}

static SDL_Surface* FloorLayers[4];
static SDL_Surface* FloorTarget;
static SDL_Surface* FloorSparks[5];
static SDL_Surface* FloorStatic[4];
static SDL_Surface* FloorTitle;
static SDL_Surface* FloorInstructions;
static FloorFont FloorText, FloorScore;

static void LoadFloorPictures()
{
    const char* layers[4] = {"media/room.png", "media/f160_120.png", "media/f2_20_80.png", "media/f3_0_34.png"};
    for (int i = 0; i < 4; ++i) FloorLayers[i] = Stored(IMG_Load(layers[i]), i ? &Magenta : NULL);
    FloorTarget = Stored(IMG_Load("media/penga.png"), &Magenta);
    SDL_Surface* sparks = Stored(IMG_Load("media/dropa.png"), NULL);
    for (int i = 0; i < 5; ++i)
        FloorSparks[i] = Cut(sparks, {(Sint16)(5 * i), 0, 5, 5}, SDL_MapRGB(sparks->format, 255, 0, 255));
    SDL_FreeSurface(sparks);
    SDL_Surface* strip = Stored(IMG_Load("media/statict_94_59.png"), NULL);
    for (int i = 0; i < 4; ++i)
        FloorStatic[i] = Cut(strip, {(Sint16)(94 * i), 0, 94, 59}, SDL_MapRGB(strip->format, 255, 0, 255));
    SDL_FreeSurface(strip);
    FloorTitle = Stored(IMG_Load("media/title_320.png"), NULL);
    FloorInstructions = Stored(IMG_Load("media/instructions_320.png"), NULL);
    FloorText = MakeFloorFont("media/Ftext.png");
    FloorScore = MakeFloorFont("media/Fscore.png");
}

// The frames the game's passes draw from the state each Set...State leaves, after the pass's
// one update: the targets one step on, the sparks one step on, the interference frame drawn.
static Frame PlayfieldFloor()
{
    Frame frame;
    const Sint16 layerTops[4] = {0, 120, 160, 206};
    for (int layer = 0; layer < 4; ++layer) {
        for (int slot = 3 * layer - 2; layer > 0 && slot <= 3 * layer; ++slot)
            if (Targets[slot]->active)
                frame.push_back({FloorTarget, {(Sint16)Targets[slot]->homeX, (Sint16)Targets[slot]->y, 0, 0}});
        frame.push_back({FloorLayers[layer], {0, layerTops[layer], 0, 0}});
    }
    for (int i = 0; i < ParticlePool.count; ++i) {
        const Particle& p = ParticlePool.particles[i];
        int x = (int)p.x, y = (int)p.y;
        if (x < 0 || x > 319 || y < 0 || y > 239) continue;
        frame.push_back({FloorSparks[p.frame], {(Sint16)x, (Sint16)y, 0, 0}});
    }
    char line[32];
    snprintf(line, sizeof line, "%d/%d", Score, ShotsLeft);
    AddText(frame, FloorScore, 127, 38, line);
    return frame;
}

static Frame TitleFloor()
{
    return {{FloorTitle, {0, 0, 0, 0}}, {FloorStatic[StaticFrame], {115, 196, 0, 0}}};
}

static Frame HighScoreFloor()
{
    Frame frame = {{FloorInstructions, {0, 0, 0, 0}}, {FloorStatic[StaticFrame], {115, 196, 0, 0}}};
    AddText(frame, FloorText, 105, 25, "HIGH SCORES");
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot) {
        AddText(frame, FloorText, 120, 60 + 20 * slot, HighScoreTable.names[slot].c_str());
        char line[32];
        snprintf(line, sizeof line, " - %i", (int)HighScoreTable.scores[slot]);
        AddText(frame, FloorText, 155, 60 + 20 * slot, line);
    }
    AddText(frame, FloorText, 110, 130, "A to return");
    return frame;
}

// ---- The three passes ----

PassKind Passes[PASS_KINDS] = {
    {"Playfield", SetPlayfieldState, PlayfieldFloor, true, {}},
    {"Playing", SetPlayingState, PlayfieldFloor, true, {}},
    {"Title", SetTitleState, TitleFloor, false, {}},
    {"HighScores", SetHighScoreState, HighScoreFloor, false, {}},
};

static std::vector<Uint8> ScreenBytes()
{
    std::vector<Uint8> bytes;
    SDL_LockSurface(Screen);
    for (int y = 0; y < Screen->h; ++y) {
        const Uint8* row = (const Uint8*)Screen->pixels + y * Screen->pitch;
        bytes.insert(bytes.end(), row, row + Screen->w * Screen->format->BytesPerPixel);
    }
    SDL_UnlockSurface(Screen);
    return bytes;
}

// One game pass from each state, then its floor's frame over a screen painted another colour:
// both must leave the same bytes.
static void CheckFloors()
{
    for (PassKind& pass : Passes) {
        pass.setState();
        GamePass();
        std::vector<Uint8> game = ScreenBytes();
        pass.frame = pass.floor();
        SDL_FillRect(Screen, NULL, SDL_MapRGB(Screen->format, 0, 255, 0));
        DrawFrame(pass.frame);
        if (ScreenBytes() != game) {
            fprintf(stderr, "%s: the floor's frame differs from the game's\n", pass.name);
            exit(1);
        }
    }
}

void SetUpPasses(bool window)
{
    SetUpGame(window);
    LoadFloorPictures();
    CheckFloors();
}
