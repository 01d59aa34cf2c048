// Cost of the saved-progress store on a real file: the end-of-frame commit after a
// frame's writes, and the reads screens make every frame.
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "coachway-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Writes per frame = range(0); every write changes its value, so every commit writes.
void BM_CommitAfterWrites(benchmark::State& state) {
    TempDir dir;
    PrefStore store(dir.path() / "progress.db");
    const int writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < writes; ++i) keys.push_back(indexedKey(Keys::Prefix::LevelsTt, i));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& k : keys) PrefStore::SetInt(k, frame);
        if (!store.commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_CommitAfterWrites)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// A frame whose writes all repeat the stored value (the profile screen's name every frame).
void BM_CommitUnchangedFrame(benchmark::State& state) {
    TempDir dir;
    PrefStore store(dir.path() / "progress.db");
    PrefStore::SetString(Keys::Name, "Ana");
    store.commit();
    for (auto _ : state) {
        PrefStore::SetString(Keys::Name, "Ana");
        benchmark::DoNotOptimize(store.commit());
    }
}
BENCHMARK(BM_CommitUnchangedFrame);

// The labels a menu refreshes every frame.
void BM_MenuFrameReads(benchmark::State& state) {
    TempDir dir;
    PrefStore store(dir.path() / "progress.db");
    for (int i = 0; i < 200; ++i) PrefStore::SetInt(indexedKey(Keys::Prefix::Levels, i), 1);
    PrefStore::SetInt(Keys::TotalCash, 12345);
    PrefStore::SetString(Keys::Name, "Ana");
    store.commit();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrefStore::GetInt(Keys::TotalCash));
        benchmark::DoNotOptimize(PrefStore::GetString(Keys::Name));
        benchmark::DoNotOptimize(PrefStore::GetInt(Keys::PIC));
        benchmark::DoNotOptimize(PrefStore::GetInt(Keys::flag));
    }
}
BENCHMARK(BM_MenuFrameReads);

}  // namespace

BENCHMARK_MAIN();
