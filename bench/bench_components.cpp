// Loading one object with many components: checking and building the scene must grow
// linearly with their number. Prints the time of 20,000 against 10 times that of 2,000
// (about 1 when linear; a quadratic step shows as about 10).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "Ratios.h"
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

}  // namespace

// Linear: ten times the components take about ten times as long (at most 15).
int main(int argc, char** argv) {
    return bench::runWithGoals(argc, argv, {
        {"load: 20,000 components / 2,000", "BM_LoadObjectWithComponents/20000/real_time",
         "BM_LoadObjectWithComponents/2000/real_time", 15},
    });
}
