// Opening the game's media files.
//
// A picture or sound replaced by a FIFO would hold start-up for ever (the targets load their
// sprite before main), and a device could feed it without end: the game reads regular files
// only, and opens without blocking so that it can look before it reads.
#include "media/media_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Called by OpenMediaFile for a file that is not there: started from a folder without
// media/, every file is missing, and the player needs to hear where to start the game.
static void SetMissingError(const char* path)
{
    struct stat folder;
    if (strncmp(path, "media/", 6) == 0 && (stat("media", &folder) != 0 || !S_ISDIR(folder.st_mode))) {
        SDL_SetError("no media folder here: start the game from the folder that holds media/");
        return;
    }
    SDL_SetError("missing");
}

SDL_RWops* OpenMediaFile(const char* path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            SetMissingError(path);
        else
            SDL_SetError("%s", strerror(errno));
        return NULL;
    }
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        SDL_SetError("not a regular file");
        return NULL;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        SDL_SetError("%s", strerror(errno));
        return NULL;
    }
    SDL_RWops* reader = SDL_RWFromFP(file, SDL_TRUE);
    if (!reader) fclose(file);
    return reader;
}

std::string PrintableText(const char* text, size_t length)
{
    std::string shown;
    for (size_t at = 0; at < length; ++at) {
        unsigned char byte = (unsigned char)text[at];
        if (byte >= 32 && byte < 127) {
            shown += (char)byte;
            continue;
        }
        char escaped[5];
        snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        shown += escaped;
    }
    return shown;
}

std::string PrintableText(const char* text)
{
    return text ? PrintableText(text, strlen(text)) : std::string();
}
