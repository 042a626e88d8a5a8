// Replays a scripted session of the real game and writes what happened as a text trace.
//
//   replay_runner CASE.replay --media DIR --golden DIR --out DIR [--write-trace] [--write-golden]
//
// The runner sets up a fresh folder (a "media" link and, when the case gives one, a
// "scores.dat"), plays the case there in a child process of its own, then compares the
// child's trace with CASE.trace. The child must start in that folder: the targets load their
// sprite before main runs. On a mismatch the actual trace is kept in the --out folder and a
// diff is printed. --write-trace makes the actual trace the expected one; --write-golden
// writes the case's reference frames instead of comparing them.
//
// A case is text, one directive a line ('#' starts a comment):
//   seed 7                         what the game's srand(time(NULL)) seeds instead
//   scores "ABC 12\nDEF 7\n"       the score file the game finds at start-up (C escapes)
//   pass 12 press START            pushed before pass 12; also release, tap (press + release)
//   pass 12 fire-at-raised         aim at the raised slot, then press and release X
//   pass 12 fire-beside-raised     aim at the slot after the raised one, then X: a sure miss
//   pass 10-130 every 2 fire-at-raised   the action at passes 10, 12, ... 130
//   pass 40 frame playfield_mid    after pass 40 the screen must equal golden/playfield_mid.png
//   end 900                        the number of passes played
// Button names are those of system/buttons.h without the prefix: UP, UP_LEFT, ..., X, CLICK.
//
// Trace, in the order things happen (N is the pass, "startup" before the first one):
//   N in +X -X                     the button events pushed for the pass
//   N state PLAYING                GameState seen changed: after each event, at each wait, at
//                                  the end of the pass
//   N wait 500                     a wait the game asked for (the per-pass 6 ms and the
//                                  10 ms of the menu screens are only counted, at the end)
//   N score 1 shots 59 aim 5 raised 7 active 1   after a pass that changed any of them
//   N name "AB" length 1 letter 1  after a pass that changed the name being entered
//   N frame title same             a golden frame and whether it matched
// and at the end the high-score table, the bytes of "scores.dat", the files in the game's
// folder and the count of every wait length.
#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gallery/targets.h"
#include "system/buttons.h"
#include "system/controls.h"
#include "system/screen.h"
#include "scores/high_score_table.h"
#include "scores/name_entry.h"
#include "session/game_session.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/game_probes.h"
#include "support/pixels.h"
#include "support/programs.h"
#include "support/test_hooks.h"
#include "support/test_support.h"

// ---- The case ----------------------------------------------------------------------------

enum ActionKind { ACTION_PRESS, ACTION_RELEASE, ACTION_TAP, ACTION_FIRE_AT, ACTION_FIRE_BESIDE, ACTION_FRAME };

struct Action {
    int pass;
    ActionKind kind;
    int button;         // press, release, tap
    std::string frame;  // frame
};

struct ReplayCase {
    unsigned seed = 1;
    bool hasScores = false;
    std::string scores;
    int passes = 0;
    std::vector<Action> actions;  // in pass order, the file's order within a pass
};

static const char* const ButtonNames[BUTTON_COUNT] = {
    "UP", "UP_LEFT", "LEFT", "DOWN_LEFT", "DOWN", "DOWN_RIGHT", "RIGHT",  "UP_RIGHT", "START", "SELECT",
    "L",  "R",       "A",    "B",         "Y",    "X",          "VOL_UP", "VOL_DOWN", "CLICK"};

static const char* const StateNames[] = {"NONE",      "TITLE",   "PLAYING",     "INSTRUCTIONS", "GAME_START",
                                         "GAME_OVER", "CREDITS", "HIGH_SCORES", "SCORE_RESULT", "NAME_ENTRY"};

static std::string StateName(int state)
{
    if (state >= 0 && state <= STATE_NAME_ENTRY) return StateNames[state];
    return "STATE_" + std::to_string(state);
}

static void Fail(const std::string& message)
{
    fprintf(stderr, "replay_runner: %s\n", message.c_str());
    exit(2);
}

static int ButtonByName(const std::string& name, const std::string& where)
{
    for (int button = 0; button < BUTTON_COUNT; ++button)
        if (name == ButtonNames[button]) return button;
    Fail(where + ": unknown button \"" + name + "\"");
    return -1;
}

// A C-style quoted string: \n \t \\ \" \xHH.
static std::string Unquote(const std::string& text, const std::string& where)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') Fail(where + ": expected a quoted string");
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i + 1 >= text.size()) Fail(where + ": backslash at the end of the string");
        switch (text[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'x':
            if (i + 3 >= text.size()) Fail(where + ": short \\x escape");
            out += (char)strtol(text.substr(i + 1, 2).c_str(), NULL, 16);
            i += 2;
            break;
        default:
            Fail(where + ": unknown escape");
        }
    }
    return out;
}

static std::string Quote(const std::string& bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c < 32 || c > 126) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += (char)c;
    }
    return out + "\"";
}

static int ReadNumber(const std::string& word, const std::string& where)
{
    char* end = NULL;
    long value = strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || value < 0 || value > 1000000) Fail(where + ": bad number \"" + word + "\"");
    return (int)value;
}

static ReplayCase ReadCase(const std::string& path)
{
    std::ifstream file(path);
    if (!file) Fail("cannot read " + path);
    ReplayCase replay;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "seed") {
            words >> word;
            replay.seed = (unsigned)ReadNumber(word, where);
        } else if (word == "scores") {
            std::string rest;
            std::getline(words, rest);
            rest = rest.substr(rest.find_first_not_of(" \t"));
            replay.scores = Unquote(rest.substr(0, rest.find_last_not_of(" \t\r") + 1), where);
            replay.hasScores = true;
        } else if (word == "end") {
            words >> word;
            replay.passes = ReadNumber(word, where);
        } else if (word == "pass") {
            std::string range, what;
            words >> range >> what;
            size_t dash = range.find('-');
            int first = ReadNumber(range.substr(0, dash), where);
            int last = dash == std::string::npos ? first : ReadNumber(range.substr(dash + 1), where);
            int every = 1;
            if (what == "every") {
                words >> word >> what;
                every = ReadNumber(word, where);
                if (every < 1) Fail(where + ": every needs a step of at least 1");
            }
            if (first < 1 || last < first) Fail(where + ": bad pass range");
            Action action{first, ACTION_PRESS, -1, ""};
            if (what == "press" || what == "release" || what == "tap") {
                words >> word;
                action.kind = what == "press" ? ACTION_PRESS : what == "release" ? ACTION_RELEASE : ACTION_TAP;
                action.button = ButtonByName(word, where);
            } else if (what == "fire-at-raised") {
                action.kind = ACTION_FIRE_AT;
            } else if (what == "fire-beside-raised") {
                action.kind = ACTION_FIRE_BESIDE;
            } else if (what == "frame") {
                action.kind = ACTION_FRAME;
                words >> action.frame;
                if (action.frame.empty()) Fail(where + ": frame needs a name");
            } else {
                Fail(where + ": unknown action \"" + what + "\"");
            }
            for (int pass = first; pass <= last; pass += every) {
                action.pass = pass;
                replay.actions.push_back(action);
            }
        } else {
            Fail(where + ": unknown directive \"" + word + "\"");
        }
        if (words >> word) Fail(where + ": unexpected \"" + word + "\"");
    }
    if (replay.passes < 1) Fail(path + ": no \"end\" with the number of passes");
    std::stable_sort(replay.actions.begin(), replay.actions.end(),
                     [](const Action& a, const Action& b) { return a.pass < b.pass; });
    if (!replay.actions.empty() && replay.actions.back().pass > replay.passes)
        Fail(path + ": an action comes after the last pass");
    return replay;
}

// ---- Playing: the child ------------------------------------------------------------------

static unsigned CaseSeed = 1;

// The game seeds with the time; a replay seeds with the case's number instead. The C
// library's rand is random() over the state srandom seeds (see the test hooks).
extern "C" void srand(unsigned) noexcept
{
    srandom(CaseSeed);
}

static std::vector<std::string> Trace;
static std::string PassLabel = "startup";
static int LoggedState = 0;
static std::map<Uint32, int> WaitCounts;

static void Log(const std::string& text)
{
    Trace.push_back(PassLabel + " " + text);
}

static void NoteState()
{
    if (GameState == LoggedState) return;
    LoggedState = GameState;
    Log("state " + StateName(GameState));
}

static void NoteWait(Uint32 ms)
{
    NoteState();
    ++WaitCounts[ms];
    if (ms != 6 && ms != 10) Log("wait " + std::to_string(ms));
}

// Link-time stand-in for SDL_PollEvent: each call comes after the game has acted on the
// previous event, so a state that lasts only part of a pass is still seen.
extern "C" int SDL_PollEvent(SDL_Event* event)
{
    NoteState();
    typedef int (*PollFunction)(SDL_Event*);
    static PollFunction realPoll = (PollFunction)dlsym(RTLD_NEXT, "SDL_PollEvent");
    return realPoll(event);
}

struct Status {
    int score, shots, aim, raised, active;
    bool operator!=(const Status& o) const
    {
        return score != o.score || shots != o.shots || aim != o.aim || raised != o.raised || active != o.active;
    }
};

static Status CurrentStatus()
{
    return Status{Score, ShotsLeft, AimSlot, RaisedSlot, ActiveTargets()};
}

static void Push(int button, bool down, std::string& pushed)
{
    PushButton(button, down);
    pushed += std::string(" ") + (down ? "+" : "-") + ButtonNames[button];
}

static void PushFire(int slot, std::string& pushed)
{
    if (slot >= 1 && slot <= 9) {
        Push(AimButton(slot), true, pushed);
        Push(AimButton(slot), false, pushed);
    }
    Push(BUTTON_X, true, pushed);
    Push(BUTTON_X, false, pushed);
}

// ---- Frames ------------------------------------------------------------------------------

// A reference PNG as 8-bit RGB rows, or nothing when it cannot be read or is not 320x240.
static std::vector<Uint8> PngRgb(const std::string& path)
{
    std::vector<Uint8> rgb;
    SDL_Surface* picture = IMG_Load(path.c_str());
    if (!picture) return rgb;
    if (picture->w == Screen->w && picture->h == Screen->h) rgb = RgbRows(picture);
    SDL_FreeSurface(picture);
    return rgb;
}

static void PutBigEndian(std::string& out, Uint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += (char)(value >> shift);
}

static void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, (Uint32)data.size());
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, (Uint32)crc32(0, (const Bytef*)body.data(), (uInt)body.size()));
}

// An 8-bit RGB PNG, so that failing frames and references open in any viewer.
static bool WritePng(const std::string& path, const std::vector<Uint8>& rgb, int w, int h)
{
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw += '\0';  // no filter
        raw.append((const char*)rgb.data() + (size_t)y * w * 3, (size_t)w * 3);
    }
    uLongf packedSize = compressBound((uLong)raw.size());
    std::string packed(packedSize, '\0');
    compress2((Bytef*)&packed[0], &packedSize, (const Bytef*)raw.data(), (uLong)raw.size(), 9);
    packed.resize(packedSize);
    std::string header;
    PutBigEndian(header, (Uint32)w);
    PutBigEndian(header, (Uint32)h);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    return fclose(file) == 0 && written;
}

struct PlayOptions {
    std::string casePath, tracePath, goldenDir, outDir, caseName;
    bool writeGolden = false;
};

static void CheckFrame(const PlayOptions& options, const std::string& name)
{
    std::vector<Uint8> actual = RgbRows(Screen);
    std::string reference = options.goldenDir + "/" + name + ".png";
    if (options.writeGolden) {
        if (!WritePng(reference, actual, Screen->w, Screen->h)) Fail("cannot write " + reference);
        Log("frame " + name + " same");
        return;
    }
    std::vector<Uint8> expected = PngRgb(reference);
    std::string verdict;
    if (expected.empty()) {
        verdict = "missing reference";
    } else {
        int differing = 0;
        for (size_t i = 0; i < actual.size(); i += 3) differing += memcmp(&actual[i], &expected[i], 3) != 0;
        verdict = differing ? "differs in " + std::to_string(differing) + " pixels" : "same";
    }
    Log("frame " + name + " " + verdict);
    if (verdict == "same") return;
    std::string saved = options.outDir + "/" + options.caseName + "-" + name + ".png";
    WritePng(saved, actual, Screen->w, Screen->h);
    fprintf(stderr, "replay_runner: frame %s %s; the actual frame is %s\n", name.c_str(), verdict.c_str(),
            saved.c_str());
}

static void TraceEnding()
{
    PassLabel = "end";
    for (int slot = 0; slot < HIGH_SCORE_SLOTS; ++slot)
        Log("table " + std::to_string(slot) + " " + Quote(HighScoreTable.names[slot]) + " " +
            std::to_string(HighScoreTable.scores[slot]));
    std::string bytes = ReadWholeFile("scores.dat");
    Log(std::string("scores.dat ") + (bytes != "<none>" ? Quote(bytes) : "missing"));
    std::vector<std::string> names;
    if (DIR* folder = opendir(".")) {
        while (dirent* entry = readdir(folder))
            if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, "..")) names.push_back(entry->d_name);
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    std::string files = "files";
    for (auto& name : names) files += " " + name;
    Log(files);
    std::string waits = "waits";
    for (auto& wait : WaitCounts) waits += " " + std::to_string(wait.first) + "x" + std::to_string(wait.second);
    Log(waits);
}

static void Play(const PlayOptions& options)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ReplayCase replay = ReadCase(options.casePath);
    CaseSeed = replay.seed;
    DelayObserver = NoteWait;
    StartUp();
    NoteState();
    Status logged = CurrentStatus();
    std::string loggedName = NameText;
    int loggedLength = NameLength, loggedLetter = LetterIndex;
    size_t next = 0;
    for (int pass = 1; pass <= replay.passes; ++pass) {
        PassLabel = std::to_string(pass);
        std::string pushed;
        std::vector<std::string> frames;
        for (; next < replay.actions.size() && replay.actions[next].pass == pass; ++next) {
            const Action& action = replay.actions[next];
            switch (action.kind) {
            case ACTION_PRESS:
                Push(action.button, true, pushed);
                break;
            case ACTION_RELEASE:
                Push(action.button, false, pushed);
                break;
            case ACTION_TAP:
                Push(action.button, true, pushed);
                Push(action.button, false, pushed);
                break;
            // The raised slot cannot change between here and the game's handling of these
            // events: the gallery moves only after the events of the pass.
            case ACTION_FIRE_AT:
                PushFire(RaisedSlot, pushed);
                break;
            case ACTION_FIRE_BESIDE:
                PushFire(RaisedSlot % 9 + 1, pushed);
                break;
            case ACTION_FRAME:
                frames.push_back(action.frame);
                break;
            }
        }
        if (!pushed.empty()) Log("in" + pushed);
        MainLoopPass();
        NoteState();
        Status now = CurrentStatus();
        if (now != logged) {
            Log("score " + std::to_string(now.score) + " shots " + std::to_string(now.shots) + " aim " +
                std::to_string(now.aim) + " raised " + std::to_string(now.raised) + " active " +
                std::to_string(now.active));
            logged = now;
        }
        if (NameText != loggedName || NameLength != loggedLength || LetterIndex != loggedLetter) {
            loggedName = NameText;
            loggedLength = NameLength;
            loggedLetter = LetterIndex;
            Log("name " + Quote(NameText) + " length " + std::to_string(NameLength) + " letter " +
                std::to_string(LetterIndex));
        }
        for (auto& frame : frames) CheckFrame(options, frame);
    }
    TraceEnding();
    std::ofstream out(options.tracePath);
    for (auto& line : Trace) out << line << "\n";
    out.close();
    if (!out) Fail("cannot write " + options.tracePath);
}

// ---- Running a case: the parent ----------------------------------------------------------

static std::string Absolute(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) Fail("no such path: " + path);
    return resolved;
}

static void Usage()
{
    Fail("usage: replay_runner CASE.replay --media DIR --golden DIR --out DIR [--write-trace] [--write-golden]");
}

int main(int argc, char** argv)
{
    PlayOptions options;
    std::string mediaDir;
    bool play = false, writeTrace = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--play")
            play = true;
        else if (arg == "--write-trace")
            writeTrace = true;
        else if (arg == "--write-golden")
            options.writeGolden = true;
        else if (arg == "--media" && hasValue)
            mediaDir = argv[++i];
        else if (arg == "--golden" && hasValue)
            options.goldenDir = argv[++i];
        else if (arg == "--out" && hasValue)
            options.outDir = argv[++i];
        else if (arg == "--trace" && hasValue)
            options.tracePath = argv[++i];
        else if (arg[0] != '-' && options.casePath.empty())
            options.casePath = arg;
        else
            Usage();
    }
    if (options.casePath.empty() || options.goldenDir.empty() || options.outDir.empty()) Usage();
    std::string base = options.casePath.substr(options.casePath.find_last_of('/') + 1);
    options.caseName = base.substr(0, base.rfind(".replay"));

    if (play) {
        Play(options);
        return 0;
    }

    if (mediaDir.empty()) Usage();
    ReplayCase replay = ReadCase(options.casePath);  // a bad case fails before anything is set up
    options.casePath = Absolute(options.casePath);
    options.goldenDir = Absolute(options.goldenDir);
    mkdir(options.outDir.c_str(), 0777);
    options.outDir = Absolute(options.outDir);
    std::string expectedPath = options.casePath.substr(0, options.casePath.rfind(".replay")) + ".trace";

    std::string scratch = MakeTempDir("gallery-replay");
    std::string gameDir = scratch + "/game";
    options.tracePath = scratch + "/trace.txt";
    if (mkdir(gameDir.c_str(), 0777) != 0 || symlink(Absolute(mediaDir).c_str(), (gameDir + "/media").c_str()) != 0)
        Fail("cannot set up " + gameDir);
    if (replay.hasScores && !WriteWholeFile(gameDir + "/scores.dat", replay.scores)) Fail("cannot write scores.dat");

    fflush(NULL);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(gameDir.c_str()) != 0) _exit(3);
        std::vector<std::string> args = {argv[0], options.casePath, "--play",  "--golden",       options.goldenDir,
                                         "--out", options.outDir,   "--trace", options.tracePath};
        if (options.writeGolden) args.push_back("--write-golden");
        ExecProgram("/proc/self/exe", args, environ);
        _exit(3);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    std::string actual = ReadWholeFile(options.tracePath);
    RemoveFolder(scratch);

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || actual == "<none>") {
        fprintf(stderr, "replay_runner: the game ended with %s %d before the case was played out\n",
                WIFEXITED(status) ? "status" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        return 1;
    }
    if (writeTrace) {
        if (!WriteWholeFile(expectedPath, actual)) Fail("cannot write " + expectedPath);
        printf("wrote %s\n", expectedPath.c_str());
        return 0;
    }
    if (ReadWholeFile(expectedPath) == actual) {
        printf("%s: trace as expected (%zu bytes)\n", options.caseName.c_str(), actual.size());
        return 0;
    }
    std::string actualPath = options.outDir + "/" + options.caseName + ".trace";
    WriteWholeFile(actualPath, actual);
    fprintf(stderr, "replay_runner: %s: the trace differs from %s; the actual trace is %s\n", options.caseName.c_str(),
            expectedPath.c_str(), actualPath.c_str());
    fflush(NULL);
    std::string diff = "diff -u '" + expectedPath + "' '" + actualPath + "' | head -n 200";
    if (system(diff.c_str()) < 0) fprintf(stderr, "replay_runner: cannot run diff\n");
    return 1;
}
