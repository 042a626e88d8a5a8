// The installed desktop game's folder for its high scores, from the environment as the XDG
// base directory rules read it. (The installed game itself, moving there and saving there,
// is run by tests/scripts/installed_game.sh.)
#include <gtest/gtest.h>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "system/desktop/desktop_folders.h"

namespace {

void SetOrUnset(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(DesktopFolders, PlayerFolderFollowsTheXdgRules)
{
    const std::string accountHome = getpwuid(getuid())->pw_dir;
    struct Case {
        const char* dataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/srv/data", "/home/player", "/srv/data/penga-gallery"},
        {nullptr, "/home/player", "/home/player/.local/share/penga-gallery"},
        {"", "/home/player", "/home/player/.local/share/penga-gallery"},
        // A relative XDG_DATA_HOME is ignored; so is a relative HOME, for the account's home.
        {"data", "/home/player", "/home/player/.local/share/penga-gallery"},
        {"./data", nullptr, accountHome + "/.local/share/penga-gallery"},
        {nullptr, "player", accountHome + "/.local/share/penga-gallery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.dataHome ? c.dataHome : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        SetOrUnset("XDG_DATA_HOME", c.dataHome);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(PlayerFolder(), c.folder);
    }
}

}  // namespace
