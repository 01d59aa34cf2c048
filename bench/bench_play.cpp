// A full pick-up level played headless with physics, by its replay: game seconds
// played per second of work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "Ratios.h"
#include "app/HeadlessRunner.h"
#include "app/Scenario.h"

namespace {

namespace fs = std::filesystem;

// The trace is written as in a real run, and dropped.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Saved progress in memory: the runtime, the game and physics, without the disk
// (the store's own benchmark measures that); with a store file as a replay runs it.
void play(benchmark::State& state, bool onDisk) {
    const fs::path file = fs::path(COACHWAY_CONTENT_DIR) / ".." / "tests" / "scenarios" / "pickup_level1.scn";
    cw::scenario::ParseResult parsed = cw::scenario::loadScenario(file);
    if (!parsed.scenario) {
        state.SkipWithError("the replay did not parse");
        return;
    }
    const cw::scenario::Scenario& sc = *parsed.scenario;
    NullBuffer nothing;
    std::ostream out(&nothing);
    double played = 0;
    for (auto _ : state) {
        cw::app::RunnerConfig config;
        config.content = COACHWAY_CONTENT_DIR;
        if (onDisk) config.storeFile = fs::temp_directory_path() / "coachway_bench_play.sqlite";
        config.fresh = sc.storeFresh;
        if (sc.seed) config.seed = *sc.seed;
        if (sc.frame) config.frame = *sc.frame;
        cw::app::HeadlessRunner runner(config, out);
        runner.setPrelude(sc.prelude);
        std::string error;
        if (!runner.start(sc.scene.value_or(""), error) || runner.play(sc) != 0) {
            state.SkipWithError(("the level did not play through: " + error).c_str());
            return;
        }
        played = runner.now();
    }
    state.counters["game_s"] = played;
}

void BM_PlayPickupLevel1(benchmark::State& state) { play(state, false); }
void BM_PlayPickupLevel1_StoreFile(benchmark::State& state) { play(state, true); }

BENCHMARK(BM_PlayPickupLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayPickupLevel1_StoreFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithGoals(argc, argv, {{"headless play: pick-up level 1", "BM_PlayPickupLevel1", "", 1000, "game_s"},
                                            {"headless play: same, with a store file", "BM_PlayPickupLevel1_StoreFile", "", 1000, "game_s"}});
}
