// Cost of the saved-progress store on a real file: the end-of-frame commit after a
// frame's writes, and the reads screens make every frame.
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "Ratios.h"
#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using cwtest::TempDir;

// Writes per frame = range(0); every write changes its value, so every commit writes.
// With 100 the frames go to the store's log, and the frames that fold it in (every 256 KB
// of log) are part of the mean.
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
BENCHMARK(BM_CommitAfterWrites)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

// The baseline of the save goal: the same key written the plain way, one autocommit
// statement per write on a file with SQLite's default settings (rollback journal, full
// sync), which is what a store without a frame transaction would do.
void BM_AutocommitPerWrite(benchmark::State& state) {
    TempDir dir;
    const fs::path file = dir.path() / "plain.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, "
                 "fvalue REAL, svalue TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, ivalue) VALUES(?1, 0, ?2)", -1, &st, nullptr);
    const std::string key = indexedKey(Keys::Prefix::LevelsTt, 0);
    int frame = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, ++frame);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("write failed");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_AutocommitPerWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame's commit while another program holds the write lock: it must not wait for it
// (the changes stay pending), so this costs microseconds, not a busy timeout.
void BM_CommitWhileLocked(benchmark::State& state) {
    TempDir dir;
    PrefStore store(dir.path() / "progress.db");
    PrefStore::SetInt(Keys::TotalCash, 1);
    store.commit();
    sqlite3* other = nullptr;
    sqlite3_open((dir.path() / "progress.db").c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int frame = 1;
    for (auto _ : state) {
        PrefStore::SetInt(Keys::TotalCash, ++frame);
        if (store.commit()) state.SkipWithError("the lock did not hold");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_CommitWhileLocked)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

// The save goals, as ratios measured in this run: the end-of-frame commit of one changed
// key against one autocommit per write, and 100 changed keys against one. On wall time:
// a commit's cost is mostly waiting for the file.
int main(int argc, char** argv) {
    return bench::runWithGoals(argc, argv, {
        {"save: commit of 1 changed key", "BM_CommitAfterWrites/1/real_time", "", 30, {}, true},
        {"save: 1-key commit / autocommit per write", "BM_CommitAfterWrites/1/real_time",
         "BM_AutocommitPerWrite/real_time", 1.0 / 20, {}, true},
        {"save: 100 changed keys / 1", "BM_CommitAfterWrites/100/real_time", "BM_CommitAfterWrites/1/real_time", 3, {}, true},
    });
}
