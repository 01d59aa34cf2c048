// A writer killed with SIGKILL in the middle of its frames must leave a file that
// opens cleanly and holds every frame it finished, and no part of the frame under way.
#include "state/IndexedKey.h"
#include "state/PrefStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "state/StoreFixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBurst = 12;          // keys every frame rewrites
constexpr int kRing = 400;          // frames whose own keys the file keeps; older ones are overwritten
constexpr int kMaxFrames = 200000;  // far more than a run lives
constexpr int kKills = 220;

std::string frameText(int f) { return "frame " + std::to_string(f) + " " + std::string(300, 'p'); }
int slot(int f) { return f % kRing; }

// Child: write frames after the last one the file holds, reporting each finished frame.
[[noreturn]] void writeFrames(const fs::path& file, int report) {
    PrefStore store(file);
    if (!store.lastMessage().empty()) _exit(2);
    const int first = PrefStore::GetInt("frame") + 1;
    for (int f = first; f < first + kMaxFrames; ++f) {
        PrefStore::SetInt("frame", f);
        PrefStore::SetInt(indexedKey("k", slot(f)), f);
        PrefStore::SetString(indexedKey("s", slot(f)), frameText(f));
        PrefStore::SetFloat("half", static_cast<float>(f) * 0.5f);
        for (int j = 0; j < kBurst; ++j) PrefStore::SetInt(indexedKey("burst", j), f);
        if (!store.commit()) _exit(3);
        const std::int32_t done = f;
        if (write(report, &done, sizeof done) != static_cast<ssize_t>(sizeof done)) _exit(4);
    }
    _exit(0);
}

bool readFrame(int fd, int& frame) {
    std::int32_t f = 0;
    std::size_t got = 0;
    while (got < sizeof f) {
        const ssize_t n = read(fd, reinterpret_cast<char*>(&f) + got, sizeof f - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    frame = f;
    return true;
}

// Values of frames up to `last` that the open store does not hold (frames older than the
// ring were overwritten on purpose and are not counted).
int lostValues(int last) {
    int lost = 0;
    for (int k = std::max(1, last - kRing + 1); k <= last; ++k) {
        lost += PrefStore::GetInt(indexedKey("k", slot(k))) != k;
        lost += PrefStore::GetString(indexedKey("s", slot(k))) != frameText(k);
    }
    lost += PrefStore::GetFloat("half") != static_cast<float>(last) * 0.5f;
    for (int j = 0; j < kBurst; ++j) lost += PrefStore::GetInt(indexedKey("burst", j)) != last;
    return lost;
}

}  // namespace

TEST(PrefStoreCrash, WriterKilledAtRandomMomentsKeepsEveryEndedFrameAndNoHalfFrame) {
    ASSERT_EQ(PrefStore::current(), nullptr);  // the child must not inherit an open store
    storetest::TempDir dir;
    const fs::path file = dir.path() / "progress.db";

    // Seeded, so a failing kill can be replayed; the kill falls after a few reported
    // frames plus a random spin, so it lands at every point of a commit.
    const unsigned seed = 20261224;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> framesBefore(0, 12);
    std::uniform_int_distribution<int> spinMicros(0, 400);
    int stored = 0;  // last frame the file was seen to hold
    int lost = 0, halfFrames = 0, unopened = 0;
    for (int round = 0; round < kKills; ++round) {
        const int after = framesBefore(rng);
        const int spin = spinMicros(rng);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(fds[0]);
            writeFrames(file, fds[1]);
        }
        close(fds[1]);

        int reported = stored;
        int f = 0;
        while (reported < stored + after && readFrame(fds[0], f)) reported = f;
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spin);
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        while (readFrame(fds[0], f)) reported = f;  // what it finished before dying
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;

        PrefStore store(file);
        unopened += !store.lastMessage().empty();
        const int last = PrefStore::GetInt("frame");
        lost += last < reported ? reported - last : 0;  // whole ended frames missing
        halfFrames += last > reported + 1;               // at most the frame whose report was cut off
        lost += lostValues(last);
        halfFrames += PrefStore::GetInt(indexedKey("k", slot(last + 1))) > last;
        stored = last;
    }
    EXPECT_EQ(unopened, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(halfFrames, 0);
    EXPECT_GT(stored, kKills);  // the children did get frames written
}
