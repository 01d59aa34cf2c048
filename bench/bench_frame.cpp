// One frame of the runtime with many live objects, each ticking a small update.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Script.h"
#include "platform/World.h"

namespace {

class BenchSpinner : public cw::Script {
public:
    float angle = 0;
    void update() override {
        angle += 90.0f * time().deltaTime;
        gameObject().setLocalEulerAngles({0, angle, 0});
    }
};
CW_REGISTER(BenchSpinner);

// No update: the frame must not pay for scripts that do not tick.
class BenchIdle : public cw::Script {};
CW_REGISTER(BenchIdle);

template <class S>
void frame(benchmark::State& state) {
    cw::RecordingServices rec;
    cw::World world(rec.services());
    const int n = static_cast<int>(state.range(0));
    world.scenes().registerScene("Bench", [n](cw::World& w) {
        for (int i = 0; i < n; ++i) w.create("O" + std::to_string(i)).addComponent<S>();
    });
    world.scenes().load("Bench");
    world.step(1.0 / 60);
    for (auto _ : state) world.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    if (world.objectCount() != n) state.SkipWithError("the scene did not build");
}

void BM_FrameTicking(benchmark::State& state) { frame<BenchSpinner>(state); }
void BM_FrameIdle(benchmark::State& state) { frame<BenchIdle>(state); }

BENCHMARK(BM_FrameTicking)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdle)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
