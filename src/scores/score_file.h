// "scores.dat": the high-score table between runs.
#ifndef GALLERY_SCORES_SCORE_FILE_H
#define GALLERY_SCORES_SCORE_FILE_H

// How the score file has served this run. Once it has failed, one line on standard error has
// said so (naming the file and why), and nothing more is said about it for the rest of the
// run. Lives for the whole run.
enum {
    SCORE_FILE_KEPT,         // read and written as it should be (or not there yet)
    SCORE_FILE_NOT_WRITTEN,  // a save failed: the table lasts for this run only
    SCORE_FILE_UNREADABLE    // there but unreadable: never replaced, the table is the run's own
};
extern int ScoreFileStanding;

// Called once by start-up before SDL is brought up. A missing file, or anything in place of
// it that is not a plain file (a directory, a pipe), leaves the table as it is; nothing is
// reported. A file that is there but cannot be read (no permission, an I/O error) leaves the
// table as it is too, is said once, and is never replaced in this run.
void LoadHighScores();
// Writes the table as it is held. At every instant "scores.dat" holds the old table or the
// new one; when a step fails the old file stays as it was and the table in memory is kept.
// The first failure of the run is said once. Nothing is written over an unreadable file.
void SaveHighScores();
// Called by name entry in place of AddHighScore: on the third X, and when the game is ended
// from outside during name entry. Under a lock on the folder that every copy of the game
// saving there takes, reads the table as the file holds it now (what other copies saved
// since included; the table held stays when there is no file, or once the file has failed
// this run), inserts Score under NameText (AddHighScore) and saves it (SaveHighScores).
void SaveNewHighScore();

#endif
