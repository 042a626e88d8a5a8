// The key table is the code's (src/system/key_table.cpp); every text that tells the player
// the keys is checked against it here, so that a key changed in one place only fails: the
// usage --help writes (its key lines come from the table, its remarks are prose), ./play's
// one-line summary, the manual page and the page's key table. README.md's table is read
// whole in device_test.cpp.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/files.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/desktop/desktop_options.h"
#include "system/key_table.h"

namespace {

// What a text says a key does, by the words it puts next to the keys.
struct Claim {
    const char* words;
    int button;
};

// The keys a text names in "Space or X", "+ and &minus;", "Plus and minus", "A, Escape".
std::vector<std::string> KeysIn(std::string text)
{
    const struct {
        const char* text;
        const char* key;
    } aliases[] = {{"&minus;", "minus"}, {"+", "plus"}, {"-", "minus"}, {"Plus", "plus"}, {"Enter", "Return"}};
    for (const char* joiner : {" or ", " and "})
        for (size_t at; (at = text.find(joiner)) != std::string::npos;) text.replace(at, strlen(joiner), ",");
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string key = text.substr(start, end - start);
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        for (const auto& alias : aliases)
            if (key == alias.text) key = alias.key;
        if (!key.empty()) keys.push_back(key);
        start = end + 1;
    }
    return keys;
}

// The key a word of prose names ("Space", "X,", "+"), or SDLK_UNKNOWN.
SDLKey KeyOfWord(std::string word)
{
    if (!word.empty() && word.back() == ',') word.pop_back();
    std::vector<std::string> keys = KeysIn(word);
    return keys.size() == 1 ? KeyNamed(keys[0].c_str()) : SDLK_UNKNOWN;
}

// Each claim's words must be in text, and each key named next to them gives the claim's
// button: the words just before them that name keys ("Space or X fires"), or with keysAfter
// what follows them up to the next '<' (a cell of the page's table).
void CheckClaims(const std::string& where, const std::string& text, const std::vector<Claim>& claims,
                 bool keysAfter = false)
{
    for (const Claim& claim : claims) {
        SCOPED_TRACE(where + ": '" + claim.words + "'");
        size_t at = text.find(claim.words);
        ASSERT_NE(std::string::npos, at) << where << " no longer says '" << claim.words << "'";
        std::vector<std::string> names;
        if (keysAfter) {
            size_t start = at + strlen(claim.words);
            names = KeysIn(text.substr(start, text.find('<', start) - start));
        } else {
            // Back over the words that name keys, and the "or" and "and" between them.
            size_t end = at;
            for (;;) {
                while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\n')) --end;
                if (end == 0) break;
                size_t start = text.find_last_of(" \n", end - 1);
                start = start == std::string::npos ? 0 : start + 1;
                std::string word = text.substr(start, end - start);
                if (word != "or" && word != "and") {
                    if (KeyOfWord(word) == SDLK_UNKNOWN) break;
                    names.push_back(word.back() == ',' ? word.substr(0, word.size() - 1) : word);
                }
                end = start;
            }
        }
        EXPECT_FALSE(names.empty()) << "no key named before '" << claim.words << "'";
        for (const std::string& name : names)
            EXPECT_EQ(claim.button, ButtonForKey(KeyOfWord(name))) << "the key '" << name << "'";
    }
}

TEST(KeyCopies, TheUsageListsTheTablesKeysAndItsRemarksAgree)
{
    FILE* out = tmpfile();
    ASSERT_NE(nullptr, out);
    WriteUsage(out);
    rewind(out);
    std::string usage;
    char chunk[1024];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, out)) > 0;) usage.append(chunk, got);
    fclose(out);
    // Every key of the table, on its button's line.
    for (int i = 0; i < DEFAULT_KEY_COUNT; ++i) {
        std::string line = std::string("  ") + ButtonName(DefaultKeys[i].button);
        size_t at = usage.find(line + " ");
        ASSERT_NE(std::string::npos, at) << line;
        std::string keys = usage.substr(at + 17, usage.find('\n', at) - at - 17);
        std::vector<std::string> names = KeysIn(keys);
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), KeyName(DefaultKeys[i].key))) << line;
    }
    CheckClaims("the usage", usage, {{"takes one back", BUTTON_B}, {"leaves without saving", BUTTON_A}});
}

TEST(KeyCopies, PlaysSummaryAgrees)
{
    std::string play = ReadWholeFile(SOURCE_DIR "/play");
    size_t at = play.find("keys=\"Keys: ");
    ASSERT_NE(std::string::npos, at);
    std::string summary = play.substr(at, play.find('\n', at) - at);
    CheckClaims("./play's summary", summary,
                {{" fires", BUTTON_X}, {" starts", BUTTON_START}, {" goes back", BUTTON_A}});
    // "+ and - set the volume": one key each way.
    EXPECT_NE(std::string::npos, summary.find("+ and - set the volume"));
    EXPECT_EQ(BUTTON_VOL_UP, ButtonForKey(SDLK_PLUS));
    EXPECT_EQ(BUTTON_VOL_DOWN, ButtonForKey(SDLK_MINUS));
}

TEST(KeyCopies, TheManualPageAgrees)
{
    std::string manual = ReadWholeFile(SOURCE_DIR "/packaging/penga-gallery.6");
    CheckClaims("the manual page", manual,
                {{" plays", BUTTON_START},
                 {" shows the instructions", BUTTON_Y},
                 {" the high scores", BUTTON_B},
                 {" the\ncredits", BUTTON_SELECT},
                 {" fires", BUTTON_X},
                 {" leaves the game", BUTTON_A},
                 {" takes one back", BUTTON_B},
                 {" leaves without saving", BUTTON_A}});
    EXPECT_NE(std::string::npos, manual.find("Plus and minus change the volume"));
}

// The page's table, read only: its keys for a button follow the button's heading.
TEST(KeyCopies, ThePagesKeyTableAgrees)
{
    std::string page = ReadWholeFile(SOURCE_DIR "/src/system/browser/page/index.html");
    CheckClaims("the page", page,
                {{"<th>Fire</th><td>", BUTTON_X},
                 {"<th>Start</th><td>", BUTTON_START},
                 {"<th>Back to the title</th><td>", BUTTON_A}},
                true);
    size_t volume = page.find("<th>Effects volume</th><td>");
    ASSERT_NE(std::string::npos, volume);
    EXPECT_EQ(std::vector<std::string>({"plus", "minus"}),
              KeysIn(page.substr(volume + 27, page.find('<', volume + 27) - volume - 27)));
}

}  // namespace
