// The page's high-score file, kept in the browser's local storage.
#include <emscripten.h>

#include "system/browser/browser_storage.h"
#include "system/score_storage.h"

// The page's files vanish with it: the score file's bytes are kept in the browser's local
// storage, put back before the game reads them (at start, and as a save begins) and stored
// again as each save ends. A browser that refuses storage plays on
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

void NoteScoreFileSaved()
{
    if (!StorageWorks) return;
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
}

// Puts the kept score file in place at start; a browser that refuses storage is told of once.
void OpenScoreStorage()
{
    StorageWorks = RestoreKeptFile(STORAGE_KEY, SCORE_FILE) != 0;
    if (!StorageWorks) NoteStorageRefused();
}
