// One level played end to end by the autoplay driver, headless with real physics,
// scene load included: the "game_s" rate is game seconds per wall second (the goal
// is at least 1000). `coachway --headless --autoplay all` prints the same figure
// for the whole suite.
#include <benchmark/benchmark.h>

#include <string>

#include "app/AutoplayRun.h"
#include "app/CommandLine.h"

namespace {

void BM_AutoplayLevel(benchmark::State& state, const char* modeName, int level) {
    const cw::app::AutoplayMode* mode = cw::app::findAutoplayMode(modeName);
    if (!mode) {
        state.SkipWithError("no such mode");
        return;
    }
    cw::app::Options o;
    o.seed = 1;
    double game = 0;
    for (auto _ : state) {
        cw::app::AutoplayLevel r = cw::app::playAutoplayLevel(*mode, level, o);
        if (r.outcome != "completed") {
            state.SkipWithError((std::string(modeName) + ": " + r.outcome).c_str());
            return;
        }
        game += r.game;
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
    state.counters["level_game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_AutoplayLevel, pickup_2, "pickup", 1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_AutoplayLevel, city_1, "city", 0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_AutoplayLevel, parking_1, "parking", 0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_AutoplayLevel, route_1, "route", 0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(BM_AutoplayLevel, offroad_1, "offroad", 0)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
