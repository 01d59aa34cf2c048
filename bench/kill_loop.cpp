// Kill loop: a writer of saved progress killed with SIGKILL at random moments, run after
// run on one folder, and in every third run a second copy started on the same folder while
// the first holds it (it must be refused and write nothing); sometimes the second copy
// quits normally before the first is killed, which once folded away the first one's frames.
// After each run the file is opened and every value of every ended frame is checked.
// Not a CI test: run it by hand.
//
//   kill_loop [--runs N] [--seed S]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "state/IndexedKey.h"
#include "state/PrefStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBurst = 12;          // keys every frame rewrites: each frame is a log row
constexpr int kRing = 400;          // frames whose own keys the file keeps
constexpr int kMaxFrames = 200000;  // far more than a run lives

std::string frameText(int f) { return "frame " + std::to_string(f) + " " + std::string(200, 'p'); }
int slot(int f) { return f % kRing; }

bool readInt(int fd, std::int32_t& v) {
    std::size_t got = 0;
    while (got < sizeof v) {
        const ssize_t n = read(fd, reinterpret_cast<char*>(&v) + got, sizeof v - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void send(int fd, std::int32_t v) {
    if (write(fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(4);
}

// The owner: frames after the last one the file holds, each reported once committed.
[[noreturn]] void owner(const fs::path& file, int report) {
    PrefStore store(file);
    if (store.inUse() || store.readOnly()) _exit(2);
    const int first = PrefStore::GetInt("frame") + 1;
    for (int f = first; f < first + kMaxFrames; ++f) {
        PrefStore::SetInt("frame", f);
        PrefStore::SetInt(indexedKey("k", slot(f)), f);
        PrefStore::SetString(indexedKey("s", slot(f)), frameText(f));
        for (int j = 0; j < kBurst; ++j) PrefStore::SetInt(indexedKey("burst", j), f);
        if (!store.commit()) _exit(3);
        send(report, f);
    }
    _exit(0);
}

// The second copy: reports whether it was refused (1) or got the folder (0), plays frames
// of its own keys, then quits normally when told to, or is killed.
[[noreturn]] void second(const fs::path& file, int report, int quit) {
    if (!std::freopen("/dev/null", "w", stderr)) _exit(5);  // its messages are expected
    {
        PrefStore store(file);
        send(report, store.inUse() ? 1 : 0);
        for (int f = 1;; ++f) {
            PrefStore::SetInt("second.frame", f);
            for (int j = 0; j < kBurst; ++j) PrefStore::SetInt(indexedKey("second.burst", j), f);
            PrefStore::SetInt("frame", 0);  // would throw the owner back if it ever went in
            store.commit();
            char c;
            if (read(quit, &c, 1) == 1) break;  // non-blocking: told to quit
            usleep(200);
        }
    }
    _exit(0);
}

int lostValues(int last) {
    int lost = 0;
    for (int k = std::max(1, last - kRing + 1); k <= last; ++k) {
        lost += PrefStore::GetInt(indexedKey("k", slot(k))) != k;
        lost += PrefStore::GetString(indexedKey("s", slot(k))) != frameText(k);
    }
    for (int j = 0; j < kBurst; ++j) lost += PrefStore::GetInt(indexedKey("burst", j)) != last;
    return lost;
}

int usage(const char* why) {
    std::fprintf(stderr, "kill_loop: %s\nusage: kill_loop [--runs N] [--seed S]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    unsigned long seed = 20270103;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("usage: kill_loop [--runs N] [--seed S]\n");
            return 0;
        }
        if ((a != "--runs" && a != "--seed") || i + 1 >= argc) return usage(("unknown argument " + a).c_str());
        char* end = nullptr;
        const unsigned long v = std::strtoul(argv[++i], &end, 10);
        if (*end != '\0' || v == 0 || v > 10'000'000) return usage(("bad number for " + a).c_str());
        (a == "--runs" ? reinterpret_cast<unsigned long&>(runs) : seed) = v;
    }
    signal(SIGPIPE, SIG_IGN);
    cwtest::TempDir dir("coachway-kill-loop");
    const fs::path file = dir.path() / "progress.db";
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<int> framesBefore(0, 12), spinMicros(0, 400), secondQuits(0, 1);
    const auto started = std::chrono::steady_clock::now();

    int stored = 0;
    long kills = 0, twoCopy = 0, refused = 0, secondQuit = 0, lost = 0, halfFrames = 0, unopened = 0, checked = 0,
         secondWrote = 0;
    for (long run = 0; run < runs; ++run) {
        int rep[2];
        if (pipe(rep) != 0) return 2;
        const pid_t a = fork();
        if (a == 0) {
            close(rep[0]);
            owner(file, rep[1]);
        }
        close(rep[1]);
        int reported = stored;
        std::int32_t f = 0;
        const bool both = run % 3 == 2;
        // A second copy starts once the owner holds the folder: one frame of it is in.
        const int after = std::max(framesBefore(rng), both ? 1 : 0);
        while (reported < stored + after && readInt(rep[0], f)) reported = f;

        pid_t b = -1;
        int quitPipe[2] = {-1, -1};
        if (both) {
            ++twoCopy;
            int brep[2];
            if (pipe(brep) != 0 || pipe(quitPipe) != 0) return 2;
            b = fork();
            if (b == 0) {
                close(rep[0]);
                close(brep[0]);
                close(quitPipe[1]);
                fcntl(quitPipe[0], F_SETFL, O_NONBLOCK);
                second(file, brep[1], quitPipe[0]);
            }
            close(brep[1]);
            close(quitPipe[0]);
            std::int32_t wasRefused = 0;
            if (readInt(brep[0], wasRefused)) refused += wasRefused;
            close(brep[0]);
            usleep(static_cast<useconds_t>(spinMicros(rng)));
            if (secondQuits(rng)) {
                // The second copy's normal quit, while the owner is still writing.
                ++secondQuit;
                if (write(quitPipe[1], "q", 1) != 1) return 2;
                waitpid(b, nullptr, 0);
                b = -1;
            }
            while (reported < stored + after + 3 && readInt(rep[0], f)) reported = f;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spinMicros(rng));
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(a, SIGKILL);
        ++kills;
        int status = 0;
        waitpid(a, &status, 0);
        while (readInt(rep[0], f)) reported = f;
        close(rep[0]);
        if (b > 0) {
            kill(b, SIGKILL);
            ++kills;
            waitpid(b, nullptr, 0);
        }
        if (quitPipe[1] >= 0) close(quitPipe[1]);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            std::fprintf(stderr, "run %ld: the owner %d ended on its own (status %d); loop %d, second %d\n", run,
                         static_cast<int>(a), status, static_cast<int>(getpid()), static_cast<int>(b));
            return 1;
        }

        PrefStore store(file);
        unopened += !store.lastMessage().empty();
        const int last = PrefStore::GetInt("frame");
        lost += last < reported ? reported - last : 0;
        halfFrames += last > reported + 1;
        lost += lostValues(last);
        halfFrames += PrefStore::GetInt(indexedKey("k", slot(last + 1))) > last;
        secondWrote += PrefStore::HasKey("second.frame");
        checked += 2 * std::min(last, kRing) + kBurst;
        stored = last;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("kill_loop: %ld runs (%ld with a second copy, %ld of them refused, %ld quitting normally first), "
                "%ld SIGKILLs, %d frames, %.1f s\n",
                runs, twoCopy, refused, secondQuit, kills, stored, seconds);
    std::printf("kill_loop: %ld values checked after the runs, %ld lost, %ld half frames, %ld opens with a message, "
                "%ld second-copy writes found\n",
                checked, lost, halfFrames, unopened, secondWrote);
    return lost == 0 && halfFrames == 0 && unopened == 0 && secondWrote == 0 && refused == twoCopy ? 0 : 1;
}
