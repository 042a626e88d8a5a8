// The passes (passes.h) timed and counted. Run as it is, it times them (Google Benchmark) and
// prints game and floor side by side; under callgrind with --count (count_instructions.sh),
// it marks ten passes of each for the instruction counts.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <map>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <unistd.h>

#include "passes.h"
#include "system/desktop/desktop_options.h"

static void GameBenchmark(benchmark::State& state, PassKind* pass)
{
    pass->setState();
    for (auto _ : state) {
        // Nine stores and a copy of the pool: small beside the frame, and kept in the timing
        // rather than paying for pausing the clock.
        if (pass->setEachPass) pass->setState();
        GamePass();
    }
}

static void FloorBenchmark(benchmark::State& state, PassKind* pass)
{
    for (auto _ : state) DrawFrame(pass->frame);
}

// Ten passes of each, game then floor, each group dumped under its own name.
// In a window the game's passes play on from the state set once, so that each flip finds
// what a pass of play changes (a target's rise, the interference frame), and the floor,
// whose frame never changes, is left out: its flips would find nothing to send.
static void CountUnderCallgrind(bool window)
{
    for (PassKind& pass : Passes) {
        pass.setState();
        GamePass();
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < 10; ++i) {
            if (pass.setEachPass && !window) pass.setState();
            // A 60th of a second after the last flip, as in play: sdl12-compat shows a frame
            // sent in bands at the first event pump once that much has passed since its last
            // showing, so passes run back to back would count a share of its showings that
            // follows the machine's speed.
            if (window) usleep(17000);
            GamePass();
        }
        std::string game = std::string(pass.name) + " game", floor = std::string(pass.name) + " floor";
        CALLGRIND_DUMP_STATS_AT(game.c_str());
        if (window) continue;
        for (int i = 0; i < 10; ++i) DrawFrame(pass.frame);
        CALLGRIND_DUMP_STATS_AT(floor.c_str());
    }
}

// Prints what Google Benchmark prints, then the game's time per pass against the floor's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printf("\n%-12s %14s %14s %8s\n", "pass", "game ns cpu", "floor ns cpu", "ratio");
        for (const PassKind& pass : Passes) {
            double game = times[std::string(pass.name) + "Game"], floor = times[std::string(pass.name) + "Floor"];
            if (game > 0 && floor > 0) printf("%-12s %14.0f %14.0f %8.2f\n", pass.name, game, floor, game / floor);
        }
    }
    std::map<std::string, double> times;
};

// --window: the passes in a real window on the desktop (the DISPLAY's), flip included, rather
// than on SDL's dummy screen; --scale N: that window N times 320x240, as the game's --scale.
// --count: ten passes of each for callgrind instead of timing.
int main(int argc, char** argv)
{
    bool window = false, count = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--window") == 0)
            window = true;
        else if (strcmp(argv[i], "--count") == 0)
            count = true;
        else if (strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            WindowScale = atoi(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    SetUpPasses(window);
    if (count) {
        CountUnderCallgrind(window);
        return 0;
    }
    for (PassKind& pass : Passes) {
        benchmark::RegisterBenchmark((std::string(pass.name) + "Game").c_str(), GameBenchmark, &pass);
        benchmark::RegisterBenchmark((std::string(pass.name) + "Floor").c_str(), FloorBenchmark, &pass);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
