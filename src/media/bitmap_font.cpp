// Bitmap fonts measured from their marker row.
//
// A font image holds the glyphs of codes 33 upward side by side. Row 0 carries runs of
// magenta marker pixels; glyph k lies between run k and run k + 1. The glyphs take rows
// 1 to h - 1, and the bottom-left pixel gives the transparent colour.
//
// Cases the format leaves open, and what this module does with them:
// - more than 256 marker runs: only the first 256 are recorded (255 glyphs), so the edge
//   table is never written past its end;
// - fewer than two runs: there is no space width, so the image is not a font and LoadFont
//   returns none (start-up then takes its fatal path with its message);
// - no memory for the record: LoadFont returns none in the same way;
// - an image without pixels (zero width or height) has no marker row: not a font either.

#include "media/bitmap_font.h"

#undef NDEBUG  // GetPixel's column checks stay in release builds too
#include <assert.h>
#include <new>

#include "media/images.h"
#include "system/screen.h"
#include "system/shown_text.h"

Font* TextFont = NULL;
Font* ScoreFont = NULL;

static const int MAX_RUNS = 256;

// The run edges of glyph k's left and right marker runs.
static Sint32 RunStart(const Font* font, int run)
{
    return font->runEdges[2 * run];
}
static Sint32 RunEnd(const Font* font, int run)
{
    return font->runEdges[2 * run + 1];
}
// Glyph k's cell runs from the middle of marker run k to the middle of run k + 1.
static int CellLeft(const Font* font, int k)
{
    return (RunStart(font, k) + RunEnd(font, k)) / 2;
}

// The column is checked, since one past the edge would quietly read the next row's pixels.
Uint32 GetPixel(SDL_Surface* Surface, Sint32 X, Sint32 Y)
{
    // The failures' messages name these conditions as written here.
    // clang-format off
    assert(X>=0);
    assert(X<Surface->w);
    // clang-format on
    int bytes = Surface->format->BytesPerPixel;
    Uint8* pixel = (Uint8*)Surface->pixels + Y * Surface->pitch + X * bytes;
    switch (bytes) {
    case 1:
        return *pixel;
    case 2:
        return *(Uint16*)pixel;
    case 3: {
        Uint8 red = pixel[Surface->format->Rshift / 8];
        Uint8 green = pixel[Surface->format->Gshift / 8];
        Uint8 blue = pixel[Surface->format->Bshift / 8];
        return SDL_MapRGB(Surface->format, red, green, blue);
    }
    case 4:
        return *(Uint32*)pixel;
    default:
        return 0xFFFFFFFF;
    }
}

// Called by LoadFont once the runs are measured and the key set. With a Screen open, each
// glyph's cell becomes a surface of its own in the Screen's format with a run-length encoded
// key: a line of text is then whole-surface copies, where cells picked out of a wide sheet in
// the file's format are converted pixel by pixel and their key runs walked from the left edge.
// A glyph that cannot be made is left out; DrawText takes it from the sheet instead.
static void CutGlyphs(Font* font, int runs)
{
    if (!Screen) return;
    SDL_Rect whole = {0, 0, (Uint16)font->surface->w, (Uint16)font->surface->h};
    SDL_Surface* sheet = ConvertToScreen(CutPicture(font->surface, whole));
    if (!sheet) return;
    for (int k = 0; k + 1 < runs; ++k) {
        SDL_Rect cell = {(Sint16)CellLeft(font, k), 1, (Uint16)(CellLeft(font, k + 1) - CellLeft(font, k)),
                         (Uint16)(sheet->h - 1)};
        font->glyphs[k] = CutPicture(sheet, cell);
    }
    SDL_FreeSurface(sheet);
}

Font* LoadFont(SDL_Surface* image)
{
    if (!image) return NULL;
    if (image->w < 1 || image->h < 1) {
        SDL_FreeSurface(image);
        return NULL;
    }
    Font* font = new (std::nothrow) Font;
    if (!font) {
        SDL_FreeSurface(image);
        return NULL;
    }
    font->surface = image;
    for (SDL_Surface*& glyph : font->glyphs) glyph = NULL;

    SDL_LockSurface(image);
    Uint32 marker = SDL_MapRGB(image->format, 255, 0, 255);
    int runs = 0;
    int column = 0;
    while (column < image->w) {
        if (GetPixel(image, column, 0) != marker) {
            ++column;
            continue;
        }
        int start = column;
        while (column < image->w && GetPixel(image, column, 0) == marker) ++column;
        if (runs < MAX_RUNS) {
            font->runEdges[2 * runs] = start;
            font->runEdges[2 * runs + 1] = column;
            ++runs;
        }
    }
    font->lastEdge = 2 * runs - 1;
    Uint32 key = GetPixel(image, 0, image->h - 1);
    SDL_UnlockSurface(image);

    if (runs < 2) {
        SDL_FreeSurface(image);
        delete font;
        return NULL;
    }
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, key);
    CutGlyphs(font, runs);
    return font;
}

void DrawText(SDL_Surface* dest, Font* font, int x, int y, const char* text)
{
    if (!text || !font) return;
    if (dest == Screen) NoteTextShown(text);
    int spaceWidth = RunStart(font, 1) - RunEnd(font, 0);
    // The glyphs were cut in the Screen's format: onto a surface of another, the sheet's
    // cells are drawn instead, converted by the blit as the file's colours dictate.
    bool cut = font->glyphs[0] && Screen && InScreenFormat(dest);
    int pen = x;
    for (const unsigned char* c = (const unsigned char*)text; *c != 0; ++c) {
        if (pen > dest->w) break;
        int code = *c;
        if (code <= 32 || 2 * (code - 33) + 3 > font->lastEdge) {
            pen += spaceWidth;
            continue;
        }
        int k = code - 33;
        SDL_Rect source;
        source.x = (Sint16)CellLeft(font, k);
        source.y = 1;
        source.w = (Uint16)(CellLeft(font, k + 1) - CellLeft(font, k));
        source.h = (Uint16)(font->surface->h - 1);
        // Half the run left of the pen, truncated toward zero (an odd run at pen 0 lands at
        // column 0): in whole numbers, which the console's CPU works without a float unit.
        int runWidth = RunEnd(font, k) - RunStart(font, k);
        SDL_Rect destination;
        destination.x = (Sint16)((2 * pen - runWidth) / 2);
        destination.y = (Sint16)y;
        destination.w = 0;
        destination.h = 0;
        if (cut && font->glyphs[k])
            SDL_BlitSurface(font->glyphs[k], NULL, dest, &destination);
        else
            SDL_BlitSurface(font->surface, &source, dest, &destination);
        pen += RunStart(font, k + 1) - RunEnd(font, k);
    }
}
