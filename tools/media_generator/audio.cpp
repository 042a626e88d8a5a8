// The music (a 4-channel ProTracker module with our own tune and synthesised samples) and
// the two sound effects (16-bit PCM WAVE).
#include "media.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

constexpr double Pi = 3.14159265358979323846;

// ---------------------------------------------------------------- samples

struct Sample {
    std::string name;
    std::vector<int8_t> data;
    int volume = 64;
    int loopStart = 0, loopLength = 0;  // in bytes; 0 length means one-shot
};

int8_t Clip8(double v)
{
    return (int8_t)std::clamp((int)std::lround(v), -127, 127);
}

// Calliope whistle: a few soft harmonics, a breathy attack, then a looped steady tone.
// One cycle is 16 bytes, so note C-2 sounds about C5.
Sample Calliope()
{
    Sample s{"calliope", {}, 46};
    const int cycle = 16, attack = cycle * 12, loop = cycle * 16;
    Prng rng(3);
    for (int i = 0; i < attack + loop; ++i) {
        double ph = 2 * Pi * (i % cycle) / cycle;
        double v = std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.22 * std::sin(3 * ph) + 0.08 * std::sin(4 * ph);
        double env = i < attack ? 0.5 + 0.5 * i / attack : 1.0;
        double breath = i < attack ? (rng.Unit() - 0.5) * 0.3 * (1.0 - (double)i / attack) : 0.0;
        s.data.push_back(Clip8(80 * (env * v + breath)));
    }
    s.loopStart = attack;
    s.loopLength = loop;
    return s;
}

// Oompah tuba: brassy harmonics with a quick swell and a slow fade. One cycle is 64
// bytes, so C-1 sounds C2.
Sample Tuba()
{
    Sample s{"tuba", {}, 60};
    const int cycle = 64, n = 3200;
    for (int i = 0; i < n; ++i) {
        double ph = 2 * Pi * (i % cycle) / cycle;
        double v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(k * ph) / std::pow(k, 1.4);
        double env = std::min(1.0, i / 120.0) * std::exp(-(double)i / 1400.0);
        s.data.push_back(Clip8(80 * v * env));
    }
    return s;
}

// A short organ stab of a whole triad (third up `third` semitones), root C3 at note C-2.
Sample Chord(const char* name, int third)
{
    Sample s{name, {}, 30};
    const int cycle = 64, n = 1900;
    double ratios[] = {1.0, std::pow(2.0, third / 12.0), 1.5};
    for (int i = 0; i < n; ++i) {
        double v = 0;
        for (double r : ratios) {
            double ph = 2 * Pi * i * r / cycle;
            v += std::sin(ph) + 0.45 * std::sin(2 * ph) + 0.2 * std::sin(3 * ph);
        }
        double env = std::min(1.0, i / 40.0) * std::exp(-(double)i / 520.0);
        s.data.push_back(Clip8(30 * v * env));
    }
    return s;
}

// Played at C-2 (8287 Hz): a falling sine thump.
Sample Kick()
{
    Sample s{"kick", {}, 62};
    double ph = 0;
    for (int i = 0; i < 1700; ++i) {
        double t = i / 8287.0;
        double f = 45 + 95 * std::exp(-t * 30);
        ph += 2 * Pi * f / 8287.0;
        s.data.push_back(Clip8(110 * std::sin(ph) * std::exp(-t * 14)));
    }
    return s;
}

// Played at C-3 (16574 Hz): noise over a short tone.
Sample Snare()
{
    Sample s{"snare", {}, 30};
    Prng rng(5);
    for (int i = 0; i < 2600; ++i) {
        double t = i / 16574.0;
        double noise = rng.Unit() * 2 - 1;
        double tone = std::sin(2 * Pi * 190 * t) * std::exp(-t * 40);
        s.data.push_back(Clip8(100 * (0.7 * noise * std::exp(-t * 22) + 0.5 * tone)));
    }
    return s;
}

Sample Hat()
{
    Sample s{"hat", {}, 20};
    Prng rng(9);
    double last = 0;
    for (int i = 0; i < 900; ++i) {
        double t = i / 16574.0;
        double n = rng.Unit() * 2 - 1;
        double hp = n - last;  // crude high-pass for a thin tick
        last = n;
        s.data.push_back(Clip8(60 * hp * std::exp(-t * 70)));
    }
    return s;
}

// ---------------------------------------------------------------- tune

enum SampleId { SCalliope = 1, STuba, SMajor, SMinor, SKick, SSnare, SHat };

const int Periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
                         302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// "C5", "A#4" -> MIDI-style semitone number (C4 = 48 here; only differences matter).
int Pitch(const std::string& n)
{
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    int p = base.at(n[0]);
    size_t i = 1;
    if (n[i] == '#') ++p, ++i;
    return p + 12 * (n[i] - '0');
}

struct Cell {
    int sample = 0, period = 0, effect = 0, param = 0;
};
using Pattern = std::vector<std::vector<Cell>>;  // [row][channel]

enum Channel { Lead = 0, Bass = 1, Drums = 2, Pah = 3 };

void Note(Pattern& p, int row, int ch, int sample, int trackerNote, int vol = -1)
{
    Cell& c = p[row][ch];
    c.sample = sample;
    c.period = Periods[std::clamp(trackerNote, 0, 35)];
    if (vol >= 0) c.effect = 0xC, c.param = vol;
}

struct Bar {
    const char* chord;  // e.g. "C", "G7", "Dm"
    const char* tune;   // "E5:2 G5:2 -:4": note:rows, '-' rests
};

// Chord root in semitones above C and whether it is minor.
void ChordRoot(const std::string& chord, int& root, bool& minor)
{
    root = Pitch(chord.substr(0, chord.size() > 1 && chord[1] == '#' ? 2 : 1) + "0");
    minor = chord.find('m') != std::string::npos;
}

Pattern Compose(const std::vector<Bar>& bars, bool fill)
{
    Pattern p(64, std::vector<Cell>(4));
    for (size_t b = 0; b < bars.size(); ++b) {
        int r0 = (int)b * 8;
        // Melody; the calliope's C-2 is C5, so tracker note = pitch - C4.
        std::istringstream in(bars[b].tune);
        std::string tok;
        int row = r0;
        while (in >> tok) {
            auto colon = tok.find(':');
            std::string name = tok.substr(0, colon);
            int len = std::stoi(tok.substr(colon + 1));
            if (name == "-") {
                p[row][Lead].effect = 0xC, p[row][Lead].param = 0;
            } else {
                Note(p, row, Lead, SCalliope, Pitch(name) - Pitch("C4"));
                for (int k = 1; len >= 4 && k < len; ++k) p[row + k][Lead].effect = 4, p[row + k][Lead].param = 0x52;
            }
            row += len;
        }
        // Oompah: bass root and fifth on the beats, chord stabs on the off-beats.
        int root;
        bool minor;
        ChordRoot(bars[b].chord, root, minor);
        int bassRoot = root < 5 ? root + 12 : root;  // F2..E3 -> tracker C-1 is C2
        int fifth = bassRoot + 7 > 19 ? bassRoot - 5 : bassRoot + 7;
        Note(p, r0, Bass, STuba, bassRoot);
        Note(p, r0 + 4, Bass, STuba, fifth);
        int chordNote = root < 7 ? root + 12 : root;  // chord sample C-2 is C3; keep stabs G3..F#4
        Note(p, r0 + 2, Pah, minor ? SMinor : SMajor, chordNote + 12);
        Note(p, r0 + 6, Pah, minor ? SMinor : SMajor, chordNote + 12);
        // Boom-chick, with a snare run into the next phrase on the last bar.
        bool last = fill && b + 1 == bars.size();
        Note(p, r0, Drums, SKick, 12);
        Note(p, r0 + 2, Drums, SSnare, 24);
        Note(p, r0 + 4, Drums, last ? SSnare : SKick, last ? 24 : 12);
        if (last) {
            Note(p, r0 + 5, Drums, SSnare, 24, 20);
            Note(p, r0 + 7, Drums, SSnare, 24, 36);
        } else {
            Note(p, r0 + 3, Drums, SHat, 29);
            Note(p, r0 + 7, Drums, SHat, 29);
        }
        Note(p, r0 + 6, Drums, SSnare, 24);
    }
    return p;
}

std::vector<Pattern> Tune()
{
    const std::vector<Bar> a1 = {{"C", "C5:2 E5:2 G5:2 E5:2"}, {"C", "C6:4 G5:4"},
                                 {"G", "B4:2 D5:2 G5:2 F5:2"}, {"G", "D5:4 B4:4"},
                                 {"G", "D5:2 F5:2 B5:2 A5:2"}, {"G", "G5:2 F5:2 E5:2 D5:2"},
                                 {"C", "E5:2 G5:2 C5:2 E5:2"}, {"C", "C5:4 -:2 G4:2"}};
    const std::vector<Bar> a2 = {{"C", "C5:2 E5:2 G5:2 E5:2"},      {"C", "C6:4 G5:4"},
                                 {"F", "A5:2 C6:2 A5:2 F5:2"},      {"F", "C5:4 F5:4"},
                                 {"G", "G5:2 A5:1 G5:1 F5:2 D5:2"}, {"G", "B4:2 D5:2 F5:2 B5:2"},
                                 {"C", "C6:2 G5:2 E5:2 G5:2"},      {"C", "C6:4 -:4"}};
    const std::vector<Bar> b1 = {{"F", "A5:1 -:1 A5:1 -:1 A5:2 G5:2"}, {"F", "F5:2 A5:2 C6:4"},
                                 {"C", "G5:1 -:1 G5:1 -:1 G5:2 F5:2"}, {"C", "E5:2 G5:2 C6:4"},
                                 {"Dm", "F5:2 E5:2 D5:2 F5:2"},        {"G", "A5:2 G5:2 F5:2 D5:2"},
                                 {"C", "E5:2 D5:2 C5:2 E5:2"},         {"G", "G5:4 G4:4"}};
    const std::vector<Bar> b2 = {{"F", "A5:1 -:1 A5:1 -:1 A5:2 G5:2"}, {"F", "F5:2 A5:2 C6:4"},
                                 {"C", "G5:1 -:1 G5:1 -:1 G5:2 F5:2"}, {"C", "E5:2 G5:2 C6:4"},
                                 {"Dm", "F5:2 A5:2 D6:2 C6:2"},        {"G", "B5:2 A5:2 G5:2 F5:2"},
                                 {"C", "E5:2 G5:2 C6:2 G5:2"},         {"C", "C6:2 G5:2 C5:4"}};
    const std::vector<Bar> trio = {{"F", "F5:6 A5:2"},           {"F", "C6:6 A5:2"},          {"C", "G5:4 A#5:4"},
                                   {"C", "A5:2 G5:2 E5:4"},      {"C", "E5:2 G5:2 A#5:4"},    {"C", "C6:2 A#5:2 G5:4"},
                                   {"F", "A5:2 F5:2 C5:2 F5:2"}, {"G", "G5:2 F5:2 E5:2 D5:2"}};
    const std::vector<Bar> a3 = {{"C", "C5:2 E5:2 G5:2 E5:2"}, {"C", "C6:4 G5:4"},
                                 {"G", "B4:2 D5:2 G5:2 F5:2"}, {"G", "D5:4 B4:4"},
                                 {"G", "D5:2 F5:2 B5:2 A5:2"}, {"G", "G5:2 F5:2 E5:2 D5:2"},
                                 {"C", "E5:2 G5:2 C6:2 G5:2"}, {"G", "F5:2 D5:2 B4:2 G4:2"}};
    std::vector<Pattern> out = {Compose(a1, true), Compose(a2, true),   Compose(b1, true),
                                Compose(b2, true), Compose(trio, true), Compose(a3, true)};
    // Speed 6 at 125 BPM: a row is 0.12 s, a 2/4 bar 0.96 s.
    out[0][1][Pah].effect = 0xF, out[0][1][Pah].param = 6;
    // Soften the hard left/right split of the four channels (8xx sets a channel's pan).
    const int pans[4] = {0x50, 0xB0, 0xA0, 0x60};
    for (int ch = 0; ch < 4; ++ch) out[0][0][ch].effect = 8, out[0][0][ch].param = pans[ch];
    return out;
}

void PutBe16(std::vector<uint8_t>& v, int x)
{
    v.push_back((uint8_t)(x >> 8));
    v.push_back((uint8_t)x);
}

std::vector<uint8_t> Module()
{
    std::vector<Sample> samples = {Calliope(), Tuba(), Chord("major", 4), Chord("minor", 3), Kick(), Snare(), Hat()};
    for (auto& s : samples) {
        // Every sample peaks near full scale; the instrument volumes set the balance.
        int peak = 1;
        for (int8_t v : s.data) peak = std::max(peak, std::abs((int)v));
        for (int8_t& v : s.data) v = Clip8(v * 118.0 / peak);
        if (s.data.size() % 2) s.data.push_back(0);
        if (!s.loopLength) s.data[0] = s.data[1] = 0;  // one-shots start silent by convention
    }
    std::vector<Pattern> patterns = Tune();

    std::vector<uint8_t> m;
    std::string title = "penga fairground";
    title.resize(20, '\0');
    m.insert(m.end(), title.begin(), title.end());
    for (int i = 0; i < 31; ++i) {
        std::string name = i < (int)samples.size() ? samples[i].name : "";
        name.resize(22, '\0');
        m.insert(m.end(), name.begin(), name.end());
        if (i < (int)samples.size()) {
            const Sample& s = samples[i];
            PutBe16(m, (int)s.data.size() / 2);
            m.push_back(0);
            m.push_back((uint8_t)s.volume);
            PutBe16(m, s.loopLength ? s.loopStart / 2 : 0);
            PutBe16(m, s.loopLength ? s.loopLength / 2 : 1);
        } else {
            PutBe16(m, 0);
            m.push_back(0);
            m.push_back(0);
            PutBe16(m, 0);
            PutBe16(m, 1);
        }
    }
    m.push_back((uint8_t)patterns.size());
    m.push_back(0);  // restart from the first order
    for (int i = 0; i < 128; ++i) m.push_back(i < (int)patterns.size() ? (uint8_t)i : 0);
    for (char ch : std::string("M.K.")) m.push_back((uint8_t)ch);
    for (const auto& p : patterns)
        for (const auto& row : p)
            for (const Cell& c : row) {
                m.push_back((uint8_t)((c.sample & 0xF0) | (c.period >> 8)));
                m.push_back((uint8_t)(c.period & 0xFF));
                m.push_back((uint8_t)(((c.sample & 0x0F) << 4) | c.effect));
                m.push_back((uint8_t)c.param);
            }
    for (const auto& s : samples)
        for (int8_t v : s.data) m.push_back((uint8_t)v);
    return m;
}

// ---------------------------------------------------------------- effects

constexpr int Rate = 22050;

std::vector<uint8_t> Wave(const std::vector<double>& samples)
{
    std::vector<uint8_t> w;
    auto put32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i) w.push_back((uint8_t)(x >> (8 * i)));
    };
    auto put16 = [&](int x) {
        w.push_back((uint8_t)x);
        w.push_back((uint8_t)(x >> 8));
    };
    uint32_t bytes = (uint32_t)samples.size() * 2;
    for (char c : std::string("RIFF")) w.push_back((uint8_t)c);
    put32(36 + bytes);
    for (char c : std::string("WAVEfmt ")) w.push_back((uint8_t)c);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(Rate);
    put32(Rate * 2);
    put16(2);
    put16(16);
    for (char c : std::string("data")) w.push_back((uint8_t)c);
    put32(bytes);
    for (double v : samples) put16((int)std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    return w;
}

// A hit: a bright falling chirp on a crack of noise.
std::vector<double> Pop()
{
    std::vector<double> out;
    Prng rng(21);
    double ph = 0;
    const int n = Rate * 18 / 100;
    for (int i = 0; i < n; ++i) {
        double t = (double)i / Rate;
        double f = 520 + 1500 * std::exp(-t * 28);
        ph += 2 * Pi * f / Rate;
        double tone = std::sin(ph) + 0.3 * std::sin(2 * ph);
        double crack = (rng.Unit() * 2 - 1) * std::exp(-t * 300);
        double env = std::min(1.0, t * 2000) * std::exp(-t * 22);
        out.push_back(0.55 * tone * env + 0.4 * crack);
    }
    return out;
}

// A miss: a dull low buzz with a soft thump.
std::vector<double> Miss()
{
    std::vector<double> out;
    Prng rng(33);
    double ph = 0, lp = 0, dull = 0;
    const int n = Rate * 30 / 100;
    for (int i = 0; i < n; ++i) {
        double t = (double)i / Rate;
        double f = 115 - 45 * t / 0.3;
        ph += f / Rate;
        double saw = 2 * (ph - std::floor(ph)) - 1;
        dull += 0.2 * (saw - dull);                // take the edge off the buzz
        lp += 0.08 * ((rng.Unit() * 2 - 1) - lp);  // rumble: low-passed noise
        double env = std::min(1.0, t * 400) * std::exp(-t * 11);
        out.push_back(env * (0.7 * dull + 1.6 * lp * std::exp(-t * 20)));
    }
    // Fade the tail so the effect ends without a click.
    for (int i = 0; i < 400; ++i) out[out.size() - 1 - i] *= i / 400.0;
    return out;
}

}  // namespace

bool MakeAudio(const std::string& dir)
{
    bool ok = WriteFile(dir + "/audio/pik.mod", Module());
    ok = WriteFile(dir + "/audio/pop.wav", Wave(Pop())) && ok;
    ok = WriteFile(dir + "/audio/miss.wav", Wave(Miss())) && ok;
    return ok;
}
