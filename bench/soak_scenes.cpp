// Soak: every scene of the build list loaded in turn, headless and kept as the window
// keeps it, each played for a few seconds of game time, for --minutes M (default 30). Resident size and heap in use are
// sampled once a warm-up is over (a tenth of the run, at most 3 minutes, at least two full
// cycles: the allocator settles on its working set); the run fails when resident size
// grew by 1 MB or more. Not a CI test: run it by hand.
//
//   soak_scenes [--minutes M] [--scene-seconds S]
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/StoreFiles.h"
#include "platform/BulletPhysics.h"
#include "platform/SceneFile.h"
#include "platform/World.h"
#include "state/PrefStore.h"

namespace fs = std::filesystem;

namespace {

// The game's own output, kept as a window run keeps it: shown, not recorded.
class QuietLog : public cw::LogService {
public:
    void write(cw::LogLevel level, std::string_view) override { lines += level != cw::LogLevel::Print; }
    long long lines = 0;
};

long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Large blocks are mapped on their own and not counted in uordblks.
long long heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

const char* const kUsage =
    "usage: soak_scenes [--minutes M] [--scene-seconds S]\n"
    "  loads every scene of the build list in turn for M minutes (default 30), S seconds of game\n"
    "  time each (default 3), and fails when resident size grew by 1 MB or more after warm-up\n";

// A positive number and nothing else: "30min" or "" would read as 0 and end the soak at once.
bool positive(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out) && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 30, sceneSeconds = 3;
    for (int i = 1; i < argc; ++i) {
        const bool isMinutes = std::strcmp(argv[i], "--minutes") == 0;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!isMinutes && std::strcmp(argv[i], "--scene-seconds") != 0) {
            std::fprintf(stderr, "soak: unknown argument \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
        if (i + 1 >= argc || !positive(argv[i + 1], isMinutes ? minutes : sceneSeconds)) {
            std::fprintf(stderr, "soak: %s needs a positive number\n%s", argv[i], kUsage);
            return 2;
        }
        ++i;
    }
    std::string pattern = (fs::temp_directory_path() / "coachway-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 2;
    const fs::path dir = pattern;

    long long loads = 0, frames = 0;
    long long rssStart = 0, heapStart = 0, loadsStart = 0;
    bool failed = false;
    {
        QuietLog log;
        cw::RandomService random(1);
        cw::AppService app;
        cw::AudioService audio;
        cw::InputService input;
        cw::AdsService ads;
        cw::AnalyticsService analytics;
        PrefStore store(dir / "progress.db");
        cw::World world(cw::Services{log, random, app, audio, input, ads, analytics});
        world.setPhysics(cw::makeBulletPhysics());
        cw::Content content = cw::Content::open(COACHWAY_CONTENT_DIR);
        if (!content.errors.empty() || content.buildList.empty()) {
            std::fprintf(stderr, "soak: content cannot be opened\n");
            return 2;
        }
        content.attach(world);
        world.addEndOfFrameHook([&, frameEnd = cw::app::LongPlayFrameEnd{}]() mutable { frameEnd(world, store); });

        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(minutes * 60);
        const int framesPerScene = std::max(1, static_cast<int>(sceneSeconds / 0.02));
        long long cycle = 0;
        std::printf("soak: %zu scenes, %.1f s each, for %.1f minutes\n", content.buildList.size(), sceneSeconds, minutes);
        const auto warmUpEnds = start + std::chrono::duration<double>(std::min(minutes * 6, 180.0));
        bool warm = false;
        while (std::chrono::steady_clock::now() < end || !warm || cycle < 3) {
            for (const std::string& name : content.buildList) {
                world.scenes().load(name);
                app.quitRequested = false;
                for (int f = 0; f < framesPerScene; ++f, ++frames) world.step(0.02);
                loads = world.scenes().sceneLoads();  // scenes load others too (a splash its menu)
            }
            ++cycle;
            if (!warm && cycle >= 2 && std::chrono::steady_clock::now() >= warmUpEnds) {
                warm = true;
                rssStart = residentBytes();
                heapStart = heapInUse();
                loadsStart = loads;
                std::printf("soak: warm-up over after %lld loads: resident %lld bytes, heap %lld bytes\n", loads, rssStart,
                            heapStart);
            }
            if (warm && cycle % 20 == 0) {
                const double mins = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
                std::printf("soak: %.1f min, %lld loads, resident %+lld bytes, heap %+lld bytes since warm-up\n", mins,
                            loads, residentBytes() - rssStart, heapInUse() - heapStart);
                std::fflush(stdout);
            }
        }
        const long long grewRss = residentBytes() - rssStart;
        const long long grewHeap = heapInUse() - heapStart;
        const long long measured = loads - loadsStart;
        std::printf("soak: %lld scene loads, %lld frames; after warm-up resident size grew %lld bytes, heap in use %lld "
                    "bytes (%.1f bytes per scene load); %lld warning and error lines\n",
                    loads, frames, grewRss, grewHeap, measured > 0 ? static_cast<double>(grewHeap) / measured : 0.0,
                    log.lines);
        failed = grewRss >= (1 << 20);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("soak: %s\n", failed ? "FAILED: resident size grew by 1 MB or more" : "ok");
    return failed ? 1 : 0;
}
