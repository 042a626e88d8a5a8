// Where the high-score file is kept between runs.
#ifndef GALLERY_SYSTEM_SCORE_STORAGE_H
#define GALLERY_SYSTEM_SCORE_STORAGE_H

// Called by the score file's save, under its lock, before it reads the table: makes
// "scores.dat" hold the table as the platform's store holds it now (another copy of the
// game may have saved since this one started). Where the file itself is the store, does
// nothing.
void RefreshScoreFile();

// Called by the score file's save once "scores.dat" holds the new table: puts it in the
// platform's store. Where the file itself is the store, does nothing.
void NoteScoreFileSaved();

#endif
