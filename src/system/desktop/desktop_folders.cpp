// Where the desktop game stands while it runs. The game names its files from its working
// folder ("media/...", "scores.dat"), as on the console, whose menu starts it in its own
// folder on the card. A desktop game started in a folder that holds media/ (the source
// folder, as ./play does) plays from there and keeps scores.dat there. Installed, its
// pictures and sounds lie in a data folder found from its executable (bin/../share/
// penga-gallery), which may belong to root and which it never writes; the table belongs to
// the player. So the installed game stands in the player's folder, where a link named media
// leads to the data.
#include "system/desktop/desktop_folders.h"

#include <errno.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char GameFolder[] = "penga-gallery";
static const char TemporaryPrefix[] = "penga-gallery-";
// Names, to the game started again, the temporary folder it was started again in.
static const char TemporaryMark[] = "PENGA_GALLERY_TEMPORARY_FOLDER";
static std::string TemporaryFolder;

static bool HoldsMedia(const std::string& folder)
{
    struct stat status;
    return stat((folder + "/media").c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A media folder of the game's own, not any folder of that name (a home folder's photos,
// /media on most systems): it holds the files the game loads first, the targets' sprite
// before main and then the two fonts.
static bool HoldsGameMedia(const std::string& folder)
{
    static const char* const firstLoaded[] = {"/media/penga.png", "/media/Ftext.png", "/media/Fscore.png"};
    for (const char* file : firstLoaded) {
        struct stat status;
        if (stat((folder + file).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    }
    return true;
}

// Whether the working folder is FOLDER itself (links resolved).
static bool StandsIn(const char* folder)
{
    char here[PATH_MAX];
    return realpath(".", here) && strcmp(here, folder) == 0;
}

// The folder of the running program, links resolved; empty when it cannot be told.
static std::string ProgramFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string program(path, (size_t)length);
    size_t slash = program.rfind('/');
    return slash == std::string::npos ? "" : program.substr(0, slash);
}

std::string PlayerFolder()
{
    // The XDG base directory rules: a relative path in XDG_DATA_HOME is ignored.
    const char* data = getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/" + GameFolder;
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
        const struct passwd* entry = getpwuid(getuid());
        home = entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : NULL;
    }
    if (!home) return "";
    return std::string(home) + "/.local/share/" + GameFolder;
}

// Makes the folder and any missing folder above it, private to the player as the XDG rules
// ask for new ones.
static bool MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat status;
    if (stat(folder.c_str(), &status) != 0) return false;
    if (S_ISDIR(status.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

// Makes FOLDER/media a link to MEDIA. A link left by another installed copy of the game is
// replaced in one step; a real media folder is left as it is.
static bool LinkMedia(const std::string& folder, const std::string& media)
{
    std::string link = folder + "/media";
    char target[PATH_MAX];
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length >= 0 && media == std::string(target, (size_t)length)) return true;
    if (length < 0 && errno != ENOENT) return HoldsMedia(folder);
    std::string fresh = link + "." + std::to_string(getpid());
    unlink(fresh.c_str());
    if (symlink(media.c_str(), fresh.c_str()) != 0) return false;
    if (rename(fresh.c_str(), link.c_str()) == 0) return true;
    int failure = errno;
    unlink(fresh.c_str());
    errno = failure;
    return false;
}

// Makes FOLDER (a mkdtemp pattern when TEMPORARY) with the media link and changes into it.
static bool Enter(std::string& folder, const std::string& media, bool temporary)
{
    if (temporary ? mkdtemp(&folder[0]) == NULL : !MakeFolders(folder)) return false;
    return LinkMedia(folder, media) && chdir(folder.c_str()) == 0 && HoldsMedia(".");
}

// At the end of the run, the temporary folder goes with what the game left in it: its
// table, the link to the data and any file of a save cut short. Anything else keeps it.
static void RemoveTemporaryFolder()
{
    std::string folder = TemporaryFolder;
    struct stat status;
    if (lstat((folder + "/media").c_str(), &status) == 0 && S_ISLNK(status.st_mode))
        unlink((folder + "/media").c_str());
    unlink((folder + "/scores.dat").c_str());
    rmdir(folder.c_str());
}

// The game started again in a temporary folder of its own making: one of the temporary
// name, private to the player and standing where the game stands. A mark that says anything
// else (left in the environment, or set by hand) is ignored.
static void NoteTemporaryFolder()
{
    const char* mark = getenv(TemporaryMark);
    if (!mark) return;
    std::string folder = mark;
    unsetenv(TemporaryMark);
    size_t slash = folder.rfind('/');
    struct stat status;
    if (slash == std::string::npos || folder.compare(slash + 1, strlen(TemporaryPrefix), TemporaryPrefix) != 0 ||
        !StandsIn(folder.c_str()) || lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid() || (status.st_mode & 077) != 0)
        return;
    TemporaryFolder = folder;
    atexit(RemoveTemporaryFolder);
}

void EnterGameFolder(char** argv)
{
    NoteTemporaryFolder();
    bool gameMediaHere = HoldsGameMedia(".");
    std::string program = ProgramFolder();
    char data[PATH_MAX];
    if (program.empty() || !realpath((program + "/" GALLERY_DATA_FROM_BIN).c_str(), data) || !HoldsGameMedia(data))
        return;  // not installed: the game plays here, or says what it misses
    // Installed: the data folder is never written, so a game started there stands in the
    // player's folder as from anywhere else.
    if (gameMediaHere && !StandsIn(data)) return;
    std::string media = std::string(data) + "/media";

    std::string folder = PlayerFolder();
    bool temporary = folder.empty() || !Enter(folder, media, false);
    if (temporary) {
        fprintf(stderr, "Cannot keep the high scores in %s (%s); they last for this run only.\n",
                folder.empty() ? "a home folder" : folder.c_str(), folder.empty() ? "none found" : strerror(errno));
        const char* temporaryRoot = getenv("TMPDIR");
        folder =
            std::string(temporaryRoot && temporaryRoot[0] == '/' ? temporaryRoot : "/tmp") + "/penga-gallery-XXXXXX";
        if (!Enter(folder, media, true)) {
            fprintf(stderr, "Cannot make a folder to play in: %s\n", strerror(errno));
            exit(EXIT_FAILURE);
        }
    }
    // The targets loaded their sprite before main ran, from the folder the game started in:
    // the game starts again from the top, standing in its folder, where it finds media/.
    char here[PATH_MAX];
    if (temporary && realpath(".", here)) setenv(TemporaryMark, here, 1);
    execv("/proc/self/exe", argv);
    fprintf(stderr, "Cannot start the game again in %s: %s\n", folder.c_str(), strerror(errno));
    exit(EXIT_FAILURE);
}
