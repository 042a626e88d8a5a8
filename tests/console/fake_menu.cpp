// Stands in for the console's menu program: writes where and how it was started into the
// file named by FAKE_MENU_REPORT, one "key: value" line each, and ends with status 0.
//   cwd: the working directory it started in
//   argc: and one "argv: ..." line per argument
//   disk audio open: yes when an open file descriptor still points at SDL_DISKAUDIOFILE,
//     the game's audio device under SDL's disk driver, which SDL_Quit closes
//   fd: one line per open descriptor, for the record
#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* reportPath = getenv("FAKE_MENU_REPORT");
    if (!reportPath) return 2;
    FILE* report = fopen(reportPath, "w");
    if (!report) return 3;

    char cwd[PATH_MAX] = "";
    if (!getcwd(cwd, sizeof cwd)) strcpy(cwd, "?");
    fprintf(report, "cwd: %s\nargc: %d\n", cwd, argc);
    for (int i = 0; i < argc; ++i) fprintf(report, "argv: %s\n", argv[i]);

    char audio[PATH_MAX] = "";
    const char* audioPath = getenv("SDL_DISKAUDIOFILE");
    if (audioPath && !realpath(audioPath, audio)) audio[0] = 0;
    bool audioOpen = false;
    DIR* fds = opendir("/proc/self/fd");
    int listing = fds ? dirfd(fds) : -1;
    while (struct dirent* entry = fds ? readdir(fds) : NULL) {
        if (entry->d_name[0] == '.' || atoi(entry->d_name) == listing) continue;
        char link[PATH_MAX + 32], target[PATH_MAX];
        snprintf(link, sizeof link, "/proc/self/fd/%s", entry->d_name);
        ssize_t n = readlink(link, target, sizeof target - 1);
        if (n < 0) continue;
        target[n] = 0;
        if (fileno(report) == atoi(entry->d_name)) continue;
        fprintf(report, "fd: %s %s\n", entry->d_name, target);
        if (audio[0] && strcmp(target, audio) == 0) audioOpen = true;
    }
    if (fds) closedir(fds);
    fprintf(report, "disk audio open: %s\n", audioOpen ? "yes" : "no");
    fclose(report);
    return 0;
}
