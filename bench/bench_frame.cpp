// One frame of the runtime with many live objects, each ticking a small update,
// against a plain loop doing the same math on a plain array.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ratios.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace {

class BenchSpinner : public cw::Script {
public:
    float angle = 0;
    void update() override {
        angle += 90.0f * time().deltaTime;
        if (angle >= 360.0f) angle -= 360.0f;  // a long run must not reach the slow sines of large angles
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

// The limit of that work: the spinner's math, on a plain array.
void BM_PlainLoopTicking(benchmark::State& state) {
    struct Spinner {
        float angle = 0;
        cw::Quat rotation;
    };
    std::vector<Spinner> spinners(static_cast<size_t>(state.range(0)));
    float deltaTime = 1.0f / 60;
    benchmark::DoNotOptimize(deltaTime);
    for (auto _ : state) {
        for (Spinner& s : spinners) {
            s.angle += 90.0f * deltaTime;
            if (s.angle >= 360.0f) s.angle -= 360.0f;
            s.rotation = cw::Quat::euler({0, s.angle, 0}).normalized();
        }
        benchmark::DoNotOptimize(spinners.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FrameTicking)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopTicking)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdle)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithGoals(argc, argv,
                               {{"frame: 1000 turning / plain loop", "BM_FrameTicking/1000", "BM_PlainLoopTicking/1000", 1.5},
                                {"frame: 1000 turning", "BM_FrameTicking/1000", "", 20},
                                {"frame: 1000 without update", "BM_FrameIdle/1000", "", 10}});
}
