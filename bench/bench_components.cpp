// Loading one object with many components: checking and building the scene must grow
// linearly with their number. Prints the time of 20,000 against 10 times that of 2,000
// (about 1 when linear; a quadratic step shows as about 10).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/SceneFile.h"
#include "platform/World.h"

namespace {

// One object "Crowd" with `n` components of a few kinds.
std::string crowdScene(int n) {
    static const char* const kinds[] = {"Text", "Image", "AudioSource", "BoxCollider"};
    std::string s = R"({"objects": [{"name": "Crowd", "components": [)";
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"({"type": ")" + kinds[i % 4] + R"("})";
    s += "]}]}";
    return s;
}

void BM_LoadObjectWithComponents(benchmark::State& state) {
    const std::string text = crowdScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cw::ScenePrepared p = cw::prepareSceneText(text, "crowd.json");
        if (!p.build) {
            state.SkipWithError(p.errors.empty() ? "no build" : p.errors.front().c_str());
            break;
        }
        cw::RecordingServices rec;
        cw::World world(rec.services());
        world.scenes().registerScene("Crowd", [&](cw::World& w) { p.build->build(w); });
        world.scenes().load("Crowd");
        world.step(0.02);
        benchmark::DoNotOptimize(world.roots().size());
    }
}
BENCHMARK(BM_LoadObjectWithComponents)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            // With --benchmark_repetitions the median stands for the benchmark.
            if (r.error_occurred) continue;
            else if (r.run_type == Run::RT_Iteration) ms.try_emplace(r.benchmark_name(), r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median") ms[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto small = reporter.ms.find("BM_LoadObjectWithComponents/2000/real_time");
    const auto large = reporter.ms.find("BM_LoadObjectWithComponents/20000/real_time");
    if (small != reporter.ms.end() && large != reporter.ms.end())
        std::printf("components: 20,000 in %.1f ms = %.2f x ten times 2,000 (linear: about 1)\n", large->second,
                    large->second / (10 * small->second));
    return 0;
}
