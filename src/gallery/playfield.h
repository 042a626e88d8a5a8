// The gallery layer, over the session and media: the targets, the shots, the sparks and
// the playfield that shows them. This file: the room in four layers, the targets between
// them, the sparks and the score line.
#ifndef GALLERY_GALLERY_PLAYFIELD_H
#define GALLERY_GALLERY_PLAYFIELD_H

#include <SDL.h>

// Alive from a game's start to its end or abandonment; empty otherwise.
extern SDL_Surface* RoomLayer0;
extern SDL_Surface* RoomLayer1;
extern SDL_Surface* RoomLayer2;
extern SDL_Surface* RoomLayer3;

// Called by HandleEvents at each game start: the room's layers and the sparks' pictures.
// Also tells the platform where the nine slots lie on the screen, for aiming with a mouse.
void LoadPlayfield();
// Called by DrawScreen every pass during play: one whole frame, then the flip.
void DrawPlayfield();
// Called by HandleEvents when a game ends or is left. Safe to call when nothing is loaded.
void ReleasePlayfield();

#endif
