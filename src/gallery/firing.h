// A shot of the player at the aimed slot.
#ifndef GALLERY_GALLERY_FIRING_H
#define GALLERY_GALLERY_FIRING_H

// Called by HandleEvents for X during play: a hit or a miss with its score, burst and sound.
// Does not count the shot.
void Fire();

#endif
