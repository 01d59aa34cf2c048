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
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kBurst = 12;        // keys every frame rewrites
constexpr int kMaxFrames = 200000;  // far more than a run lives

std::string frameText(int f) { return "frame " + std::to_string(f) + " " + std::string(300, 'p'); }

// Child: write frames after the last one the file holds, reporting each finished frame.
[[noreturn]] void writeFrames(const fs::path& file, int report) {
    PrefStore store(file);
    if (!store.lastMessage().empty()) _exit(2);
    const int first = PrefStore::GetInt("frame") + 1;
    for (int f = first; f < first + kMaxFrames; ++f) {
        PrefStore::SetInt("frame", f);
        PrefStore::SetInt(indexedKey("k", f), f);
        PrefStore::SetString(indexedKey("s", f), frameText(f));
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

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "coachway-crash-XXXXXX").string();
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

}  // namespace

TEST(PrefStoreCrash, KilledWriterKeepsEveryReportedFrameAndNoHalfFrame) {
    ASSERT_EQ(PrefStore::current(), nullptr);  // the child must not inherit an open store
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";

    // Frames to see reported before the kill, then a little extra run so the kill falls
    // at different points of a commit. Each run carries on from the file the last left.
    struct Moment {
        int afterFrames;
        int spinMicros;
    };
    const Moment moments[] = {{1, 0}, {3, 70}, {20, 15}, {60, 300}, {150, 0}, {40, 1000}};
    int stored = 0;  // last frame the file was seen to hold
    for (const Moment& m : moments) {
        SCOPED_TRACE("kill after " + std::to_string(stored + m.afterFrames));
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
        while (reported < stored + m.afterFrames && readFrame(fds[0], f)) reported = f;
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(m.spinMicros);
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        while (readFrame(fds[0], f)) reported = f;  // what it finished before dying
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;
        ASSERT_GE(reported, stored + m.afterFrames);

        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        const int last = PrefStore::GetInt("frame");
        EXPECT_GE(last, reported);
        EXPECT_LE(last, reported + 1);  // at most the frame whose report was cut off
        for (int k = 1; k <= last; ++k) {
            ASSERT_EQ(PrefStore::GetInt(indexedKey("k", k)), k) << "frame " << k;
            ASSERT_EQ(PrefStore::GetString(indexedKey("s", k)), frameText(k)) << "frame " << k;
        }
        EXPECT_FALSE(PrefStore::HasKey(indexedKey("k", last + 1)));
        EXPECT_FALSE(PrefStore::HasKey(indexedKey("s", last + 1)));
        EXPECT_EQ(PrefStore::GetFloat("half"), static_cast<float>(last) * 0.5f);
        for (int j = 0; j < kBurst; ++j) EXPECT_EQ(PrefStore::GetInt(indexedKey("burst", j)), last) << j;
        stored = last;
    }
}
