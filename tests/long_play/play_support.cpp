/*
 * Gives long runs a scratch folder with the real media linked in, the button that aims at a slot,
 * and the process's resident memory.
 */
#include "long_play/play_support.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>

#include "system/controls.h"
#include "system/platform.h"
#include "support/test_support.h"

std::string MakePlayFolder() {
    std::string folder = MakeTempDir();
    std::string media = std::string(SOURCE_DIR) + "/media";
    if (symlink(media.c_str(), (folder + "/media").c_str()) != 0) {
        perror("symlink media");
        abort();
    }
    return folder;
}

void RemovePlayFolder(const std::string& folder) {
    // Passing an error_code keeps remove_all from throwing, so a failed clean-up goes unreported.
    std::error_code ignored;
    // remove_all removes a symbolic link itself, never what it points at.
    std::filesystem::remove_all(folder, ignored);
}

int AimButton(int slot) {
    // Slots run row by row from the upper left, so slot 6 gives BUTTON_RIGHT; the -1 only fills
    // index 0, which the range check never returns.
    static const int buttons[10] = {-1,          BUTTON_UP_LEFT, BUTTON_UP,        BUTTON_UP_RIGHT, BUTTON_LEFT,
                                    BUTTON_CLICK, BUTTON_RIGHT,  BUTTON_DOWN_LEFT, BUTTON_DOWN,     BUTTON_DOWN_RIGHT};
    return slot >= 1 && slot <= 9 ? buttons[slot] : BUTTON_CLICK;
}

long ResidentKilobytes() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmRSS:", 6) == 0) {
            // strtol skips the blanks after the six-character label and stops at the unit.
            kilobytes = strtol(line + 6, nullptr, 10);
            break;
        }
    }
    fclose(status);
    return kilobytes;
}
