// Building the largest scene of the content, against parsing its JSON text alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Ratios.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/World.h"
#include "state/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// Name and text of one scene file; the build benchmark needs both, since the name is also what it
// loads the scene under.
struct Largest {
    std::string name, text;
};

// The static is filled on the first call, so the folder scan and file read happen once and both
// benchmarks work on the same bytes. They call this before their timed loops, which keeps the disk
// out of the figures.
const Largest& largest() {
    static const Largest l = [] {
        Largest out;
        std::uintmax_t most = 0;
        // Looks at the folder itself, not at subfolders. The comparison is strict, so of two files
        // with equal size the one listed first stays.
        for (const auto& e : fs::directory_iterator(fs::path(COACHWAY_CONTENT_DIR) / "scenes"))
            if (e.path().extension() == ".json" && e.file_size() > most) {
                most = e.file_size();
                out.name = e.path().stem().string();
            }
        std::ifstream in(fs::path(COACHWAY_CONTENT_DIR) / "scenes" / (out.name + ".json"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        out.text = ss.str();
        return out;
    }();
    return l;
}

void BM_ParseLargestSceneJson(benchmark::State& state) {
    const std::string& text = largest().text;
    for (auto _ : state) {
        // The parsed tree is destroyed at the end of the iteration, so freeing it is timed along
        // with the parse.
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetLabel(largest().name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// From its text in memory to every object built and woken, as a scene change does it;
// the world it replaces is torn down off the clock.
void BM_BuildLargestScene(benchmark::State& state) {
    const Largest& l = largest();
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cw::RecordingServices rec;
    cw::Content content = cw::Content::open(COACHWAY_CONTENT_DIR);
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<cw::World>(rec.services());
        content.attach(*world);
        world->setPhysics(cw::makeBulletPhysics());
        // Ignores the name it is asked for and prepares the one text. Capturing l by reference is
        // fine because it refers to a static.
        world->scenes().setSource([&l](const std::string&) { return cw::prepareSceneText(l.text, l.name); });
        world->scenes().load(l.name);
        state.ResumeTiming();
        world->scenes().applyPending();
        state.PauseTiming();
        // Read before the reset below, which leaves the pointer null.
        objects = world->objectCount();
        world.reset();
        state.ResumeTiming();
    }
    state.SetLabel(l.name);
    state.counters["objects"] = objects;
    // Without this a scene that failed to build would pass for a very fast one.
    if (objects == 0) state.SkipWithError("the scene did not build");
}

// The content check of a build list that names one small scene N times: each name is
// checked once and the rest reported, so ten times the entries cost about ten times as much.
void BM_CheckListedTwice(benchmark::State& state) {
    // The entry count is part of the folder name, so the 1,000 and 10,000 runs do not share files.
    const fs::path dir = fs::temp_directory_path() / ("coachway-bench-list-" + std::to_string(state.range(0)));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"scene": "Menu", "objects": [{"name": "A"}]})";
    std::string list = R"({"partial": true, "scenes": [)";
    for (int64_t i = 0; i < state.range(0); ++i) list += std::string(i ? ", " : "") + "\"Menu\"";
    std::ofstream(dir / "build.json") << list + "]}";
    std::size_t errors = 0;
    for (auto _ : state) {
        cw::Content content = cw::Content::open(dir);
        errors = content.checkAll().size();
    }
    fs::remove_all(dir);
    // The first entry is the valid one, so 1,000 entries must give 999 errors.
    if (errors != static_cast<std::size_t>(state.range(0) - 1)) state.SkipWithError("not every repeat was reported");
}

// The goals in main look results up by these names, with "/1000" or "/10000" added by Arg. A goal
// whose name no longer matches is skipped without failing the run.
BENCHMARK(BM_ParseLargestSceneJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckListedTwice)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLargestScene)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The limits are CPU time: a build costs at most twice the parse and at most 15,000 us (15
    // ms). For the list check, ten times the entries gives a ratio near 10 when linear and near
    // 100 when quadratic, so 15 tells them apart.
    return bench::runWithGoals(argc, argv,
                               {{"scene load: largest / its JSON parse", "BM_BuildLargestScene", "BM_ParseLargestSceneJson", 2},
                                {"scene load: largest", "BM_BuildLargestScene", "", 15000},
                                {"content check: 10,000 / 1,000 entries", "BM_CheckListedTwice/10000",
                                 "BM_CheckListedTwice/1000", 15}});
}
