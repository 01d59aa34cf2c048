// Fuzz: scene files, build lists and scenario files, mutated from the game's own content
// and replays, fed to the loader, the content check and the scenario parser and runner for
// --minutes M (default 10). Each batch of inputs runs in a child process watched by the
// parent: a batch that dies is a crash, one that outlives its time is a hang, and either
// is named by its seed so `--batch SEED` replays it. Not a CI test: run it by hand.
//
//   fuzz_inputs [--minutes M] [--seed N] [--batch SEED]
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentReach.h"
#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "platform/SceneFile.h"
#include "platform/World.h"
#include "state/PrefStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBatch = 60;             // inputs per child process
// A batch still running after this is a hang. A replay may reload a large scene a thousand
// times (ten seconds of honest work); under AddressSanitizer that takes ten times as long.
#ifdef __SANITIZE_ADDRESS__
constexpr int kBatchSeconds = 1200;
#else
constexpr int kBatchSeconds = 120;
#endif
// Longest scenario that is played, in frames: at 0.02 s a frame, 400 frames are 8 s of game time.
constexpr std::size_t kMaxPlayedFrames = 400;

const char* const kUsage =
    "usage: fuzz_inputs [--minutes M] [--seed N] [--batch SEED]\n"
    "  mutates scene files, build lists and scenarios for M minutes (default 10) from seed N\n"
    "  (default 1); --batch SEED replays one batch in this process (to debug a crash or hang)\n";

// Reads in binary, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Corpus {
    std::vector<std::string> scenes, lists, scenarios;
};

// The root is the parent of the content folder, so COACHWAY_CONTENT_DIR must not end in a slash:
// parent_path would then remove just the slash.
Corpus loadCorpus() {
    Corpus c;
    const fs::path root = fs::path(COACHWAY_CONTENT_DIR).parent_path();
    // With the error code, a folder that cannot be opened adds nothing instead of throwing; main
    // then refuses to run if scenes or scenarios stayed empty.
    auto add = [](std::vector<std::string>& to, const fs::path& dir, const char* ext) {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ext) to.push_back(readText(e.path()));
    };
    add(c.scenes, root / "content" / "scenes", ".json");
    add(c.scenes, root / "tests" / "fixtures", ".json");
    add(c.scenarios, root / "tests" / "scenarios", ".scn");
    c.lists.push_back(readText(root / "content" / "build.json"));
    c.lists.push_back(R"({"scenes": ["Menu", "Road"], "partial": true})");
    // Starts out wrong on purpose: a repeated name, a path that climbs out of the folder and an
    // empty name.
    c.lists.push_back(R"({"scenes": ["Menu", "Menu", "../Road", ""]})");
    return c;
}

// Every random choice of a batch comes from this one generator: the kind of input, the text it
// starts from and each change. A seed therefore replays a batch only with the same build and the
// same corpus in the same order, and adding or removing one draw changes what older seeds produce.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}
    // Uniform in 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Inputs stay within a few megabytes: the loaders' own limits are tested, not the machine's memory.
    std::string mutate(std::string s) {
        // One to six changes. The size is tested before each, so the last may pass 6 MB: the
        // largest single step, the repeated line, adds up to 1,999 copies of 2,000 bytes, about 4
        // MB.
        const int rounds = 1 + pick(6);
        for (int i = 0; i < rounds && s.size() < (6u << 20); ++i) once(s);
        return s;
    }

private:
    // A random index below n, or 0 when n is 0. Callers pass size() + 1 where the end of the text
    // is a valid position too.
    std::size_t at(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    // Values at the edges of what readers accept: 1e39 fits a double but not a float, 1e400 fits
    // neither, 2147483648 is one past the largest 32-bit int, and the last entry is not valid
    // UTF-8. The bare words are scenario syntax, the quoted ones mostly scene keys and paths.
    std::string oddToken() {
        static const char* const tokens[] = {
            "0", "-0", "-1", "1e39", "-1e39", "3e38", "1e400", "nan", "inf", "1e30", "-6000", "2147483648",
            "\"\"", "\"unterminated", "null", "true", "[]", "{}", "[0, 0]", "[1, 2, 3, 4]", "[1e39, 0, 0]",
            "\"/Canvas\"", "\"..\"", "\"../..\"", "\"/dev/zero\"", "\"scene\"", "\"children\"", "\"components\"",
            "\"type\"", "\"Rigidbody\"", "\"mass\"", "\"scale\"", "\"position\"", "\"maxspeed\"", "\"target\"",
            "\"args\"", "\"call\"", "within", "for", "held", "expect", "place", "shown", "pref", "float", "\xff\xfe",
        };
        return tokens[pick(static_cast<int>(std::size(tokens)))];
    }

    // Applies one of nine equally likely changes in place; the default is the ninth. Some leave
    // the text as it was, such as a number swap where no digit follows, and still use up a round.
    void once(std::string& s) {
        switch (pick(9)) {
            case 0:  // flip a byte
                if (!s.empty()) s[at(s.size())] = static_cast<char>(pick(256));
                break;
            case 1: {  // cut a range
                // n is at most what is left after a, and below 400. With 10 bytes and a = 8, at(3)
                // gives 0 to 2; with a at the end it gives 0.
                const std::size_t a = at(s.size() + 1), n = at(std::min<std::size_t>(s.size() - a + 1, 400));
                s.erase(a, n);
                break;
            }
            case 2: {  // copy a range elsewhere
                const std::size_t a = at(s.size() + 1), n = at(std::min<std::size_t>(s.size() - a + 1, 2000));
                // substr makes its own copy, so the target may lie inside the copied range.
                s.insert(at(s.size() + 1), s.substr(a, n));
                break;
            }
            case 3: s.insert(at(s.size() + 1), oddToken()); break;
            case 4: {  // replace a number with an odd one
                // Searches forward from a random point, which may fall inside a number: starting
                // at the second digit of 6000 keeps the 6, and "nan" makes it 6nan. A minus sign
                // before the first digit is not part of the match and stays.
                std::size_t p = s.find_first_of("0123456789", at(s.size() + 1));
                if (p == std::string::npos) break;
                std::size_t e = s.find_first_not_of("0123456789.e+-", p);
                s.replace(p, (e == std::string::npos ? s.size() : e) - p, oddToken());
                break;
            }
            case 5: s.resize(at(s.size() + 1)); break;  // truncate
            case 6: {  // deep nesting
                // Opens and closes balance, so the block itself is well formed and up to 30,000
                // objects deep. That tries depth limits, since a reader that recurses spends stack
                // on each level.
                const int depth = 1 + pick(30000);
                std::string open, close;
                for (int i = 0; i < depth; ++i) open += R"({"name": "n", "children": [)";
                for (int i = 0; i < depth; ++i) close += "]}";
                s.insert(at(s.size() + 1), open + close);
                break;
            }
            case 7: {  // a repeated line
                // Finds the start of the line around a random position. In "ab\ncd" position 4
                // finds the newline at 2, so a = 3 and the line is "cd"; having no newline of its
                // own, its copies run together on one line.
                std::size_t a = s.rfind('\n', at(s.size() + 1));
                a = a == std::string::npos ? 0 : a + 1;
                const std::size_t b = s.find('\n', a);
                const std::string line = s.substr(a, b == std::string::npos ? std::string::npos : b - a + 1);
                // Bounds the growth: a file written as one long line would otherwise be multiplied
                // whole.
                if (line.size() > 2000) break;
                std::string copies;
                for (int i = pick(2000); i > 0; --i) copies += line;
                s.insert(a, copies);
                break;
            }
            // Repeats one structural character 1 to 8 times. The 10 is the length of the literal
            // and must change with it.
            default: s.insert(at(s.size() + 1), std::string(1 + pick(8), "[{\",:]} \n#"[pick(10)])); break;
        }
    }

    std::mt19937_64 rng_;
};

// FUZZ_KEEP_DIR: each input of the batch is also written there (NUMBER-KIND.txt), to debug one.
void keep(const char* kind, const std::string& text) {
    // Counts on across all kinds, so the files sort out in the order the inputs ran. It starts
    // from 0 in each child process, and later batches overwrite equal names, so this is best used
    // with --batch. Each file is closed before its input is tried, so after a crash the highest
    // number is the input that caused it.
    static int n = 0;
    if (const char* dir = std::getenv("FUZZ_KEEP_DIR"))
        std::ofstream(fs::path(dir) / (std::to_string(n++) + "-" + kind + ".txt"), std::ios::binary) << text;
}

// Sent from child to parent as raw bytes through a pipe, so it must stay plain numbers: a string
// or pointer would mean nothing in the other process. Its small size also lets it go through in
// one write and one read.
struct Figures {
    long long scenes = 0, scenesSound = 0, lists = 0, scenarios = 0, scenariosParsed = 0, played = 0;
};

// Runs one mutated scene through the check and the preparation, then builds and steps it if it is
// sound and small enough. Results and errors are dropped: what counts is that the process survives
// and finishes in time.
void fuzzScene(Mutator& m, const Corpus& c, Figures& f) {
    const std::string text = m.mutate(c.scenes[static_cast<std::size_t>(m.pick(static_cast<int>(c.scenes.size())))]);
    ++f.scenes;
    keep("scene", text);
    cw::checkSceneText(text, "fuzz.json", "Fuzz");
    cw::ScenePrepared p = cw::prepareSceneText(text, "fuzz.json");
    if (!p.build) return;
    ++f.scenesSound;
    if (text.size() > (256u << 10)) return;  // building the big scenes each time would be most of the run
    std::ostringstream out;
    cw::app::Trace trace(out);
    cw::app::HeadlessServices hs(trace);
    cw::World world(hs.services());
    world.scenes().setBuildList({"Fuzz"});
    // Hands over the result prepared above, so the text is not parsed again for the load.
    world.scenes().setSource([&](const std::string&) { return p; });
    world.scenes().load("Fuzz");
    for (int i = 0; i < 5; ++i) world.step(0.02);
}

// Writes a small content folder from a mutated build list and two scenes, then runs the content
// check and the reach check over it. The scenes are mutated as well, so list and files can be
// broken together.
void fuzzList(Mutator& m, const Corpus& c, Figures& f, const fs::path& dir) {
    const std::string list = m.mutate(c.lists[static_cast<std::size_t>(m.pick(static_cast<int>(c.lists.size())))]);
    ++f.lists;
    keep("list", list);
    std::error_code ec;
    // Clears what the previous list left, so an input does not depend on the one before it. On the
    // first round there is no folder yet, which is no error.
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json", std::ios::binary) << list;
    for (const char* name : {"Menu", "Road"})
        std::ofstream(dir / "scenes" / (std::string(name) + ".json"), std::ios::binary)
            << m.mutate(R"({"scene": ")" + std::string(name) + R"(", "objects": [{"name": "Bus", "components": [{"type": "Rigidbody", "mass": 6000}]}]})");
    if (m.pick(8) == 0) ::mkfifo((dir / "scenes" / "Road.json").c_str(), 0600);
    cw::Content content = cw::Content::open(dir);
    content.checkAll();
    cw::app::checkReach(content, cw::app::gameReachRules());
}

// Parses a mutated replay and plays it if its worst case is short. Most of the work here is
// deciding that before a runner is started.
void fuzzScenario(Mutator& m, const Corpus& c, Figures& f, const fs::path& dir) {
    const std::string text = m.mutate(c.scenarios[static_cast<std::size_t>(m.pick(static_cast<int>(c.scenarios.size())))]);
    ++f.scenarios;
    keep("scenario", text);
    cw::scenario::ParseResult r = cw::scenario::parseScenario(text, "fuzz.scn", dir);
    if (!r.scenario) return;
    ++f.scenariosParsed;
    cw::scenario::Scenario& sc = *r.scenario;
    const double frame = sc.frame.value_or(cw::scenario::kDefaultFrame);
    // A scenario over the step limit counts as parsed but is not played.
    if (cw::scenario::stepLimitLine(sc, frame) != 0) return;
    // Played when its worst case is short: the game's own scenes and content.
    double t = frame;
    // Adds up the latest time the commands could reach. At names a moment, so it can only move t
    // forward; the waiting ones count in full, as if each ran to its limit. With a frame of 0.02,
    // At 2, Wait 3, At 4 gives 2, 5, 5: 250 frames, so it is played. A frame of 0.01 makes it 500,
    // and it is not.
    for (const auto& cmd : sc.commands) {
        if (cmd.op == cw::scenario::Op::At) t = std::max(t, cmd.seconds);
        else if (cmd.op == cw::scenario::Op::Wait || cmd.op == cw::scenario::Op::WaitUntil ||
                 cmd.op == cw::scenario::Op::ExpectHeld || cmd.op == cw::scenario::Op::Autoplay)
            t += cmd.seconds;
    }
    if (t / frame > static_cast<double>(kMaxPlayedFrames)) return;
    cw::app::RunnerConfig config;
    config.content = COACHWAY_CONTENT_DIR;
    config.frame = frame;
    // A fixed seed when the scenario names none, so that a replayed batch plays the same way.
    config.seed = sc.seed.value_or(1);
    std::ostringstream out;
    cw::app::HeadlessRunner runner(config, out);
    runner.setPrelude(sc.prelude);
    std::string error;
    // A mutated scene name often cannot start; that is an ordinary outcome, not a finding.
    if (!runner.start(sc.scene.value_or(""), error)) return;
    ++f.played;
    // The result is ignored, since a mutated replay is expected to fail its own checks.
    runner.play(sc);
}

// Runs kBatch inputs, all decided by the seed. Both the child processes and --batch come through
// here, so a replay takes the same path as the batch that failed.
Figures runBatch(std::uint64_t seed, const Corpus& c) {
    Mutator m(seed);
    Figures f;
    // The scenes' scripts save as they play; kept in memory.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    // The process id keeps the folders of runs going on side by side apart.
    const fs::path dir = fs::temp_directory_path() / ("coachway-fuzz-" + std::to_string(::getpid()));
    const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    for (int i = 0; i < kBatch; ++i) {
        // Printed before the input runs, so the last number shown is the input that crashed or
        // hung.
        if (verbose) std::fprintf(stderr, "fuzz: input %d\n", i);
        switch (m.pick(3)) {
            case 0: fuzzScene(m, c, f); break;
            case 1: fuzzList(m, c, f, dir); break;
            default: fuzzScenario(m, c, f, dir); break;
        }
    }
    std::error_code ec;
    // The form with an error code does not throw: an exception here would end the child and be
    // counted as a crash.
    fs::remove_all(dir, ec);
    return f;
}

// Accepts a finite number from 0 that fills the whole argument: "10x", "", "-1", "nan" and "inf"
// are refused. out is written even then, so callers must not use it after false.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out) && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    // batch stays -1 when it is not given; number() refuses negatives, so no argument can produce
    // that value. Seeds pass through a double, which is exact for whole numbers up to 2^53.
    double minutes = 10, seed = 1, batch = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        double* to = a == "--minutes" ? &minutes : a == "--seed" ? &seed : a == "--batch" ? &batch : nullptr;
        if (!to) {
            std::fprintf(stderr, "fuzz: unknown argument \"%s\"\n%s", argv[i], kUsage);
            return 2;
        }
        if (i + 1 >= argc || !number(argv[i + 1], *to)) {
            std::fprintf(stderr, "fuzz: %s needs a number from 0\n%s", argv[i], kUsage);
            return 2;
        }
        ++i;
    }
    const Corpus corpus = loadCorpus();
    // The mutator cannot pick from an empty list. The build lists need no test, as loadCorpus adds
    // three itself.
    if (corpus.scenes.empty() || corpus.scenarios.empty()) {
        std::fprintf(stderr, "fuzz: no content or replays beside %s\n", COACHWAY_CONTENT_DIR);
        return 2;
    }
    // No fork and no alarm here, so a debugger sees the crash directly and a long stop at a
    // breakpoint does not end the process.
    if (batch >= 0) {
        Figures f = runBatch(static_cast<std::uint64_t>(batch), corpus);
        std::printf("fuzz: batch %.0f: %lld scenes, %lld build lists, %lld scenarios\n", batch, f.scenes, f.lists,
                    f.scenarios);
        return 0;
    }
    std::printf("fuzz: %zu scene files, %zu build lists, %zu replays to mutate, for %.1f minutes\n", corpus.scenes.size(),
                corpus.lists.size(), corpus.scenarios.size(), minutes);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(minutes * 60);
    Figures total;
    long long batches = 0, crashes = 0, hangs = 0;
    // Seeds start 1,000,003 batches apart: seed 1 at 1000003, seed 2 at 2000006, so runs with
    // neighbouring seeds do not overlap until one has done that many. The clock is read between
    // batches, so a run may end late by up to one batch.
    for (std::uint64_t b = static_cast<std::uint64_t>(seed) * 1000003u; std::chrono::steady_clock::now() < end; ++b) {
        int fds[2];
        if (::pipe(fds) != 0) return 2;
        const pid_t pid = ::fork();
        if (pid < 0) return 2;
        // The child gets the corpus with the fork and need not read it again. It leaves through
        // _exit, so it neither flushes output buffered by the parent nor runs exit handlers.
        if (pid == 0) {
            ::close(fds[0]);
            ::alarm(kBatchSeconds);  // the default action ends the child: a hang shows as SIGALRM
            Figures f = runBatch(b, corpus);
            if (::write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) ::_exit(3);
            ::_exit(0);
        }
        ::close(fds[1]);
        Figures f;
        // Waits until the child has written or is gone. If it died first, the read returns 0,
        // because the parent has closed its own write end; were that still open, this would block
        // forever.
        const bool got = ::read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++batches;
        // Tested before the crash case, which would also match: a child ended by the alarm has
        // sent no figures.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            ++hangs;
            std::printf("fuzz: HANG in batch %llu (replay: --batch %llu)\n", static_cast<unsigned long long>(b),
                        static_cast<unsigned long long>(b));
        } else if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // Covers death by a signal, a non-zero exit code and figures that did not arrive
            // whole.
            ++crashes;
            std::printf("fuzz: CRASH in batch %llu (%s %d; replay: --batch %llu)\n", static_cast<unsigned long long>(b),
                        WIFSIGNALED(status) ? "signal" : "exit", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status),
                        static_cast<unsigned long long>(b));
        } else {
            // Failed batches add nothing here, so the totals count inputs of finished batches
            // alone.
            total.scenes += f.scenes;
            total.scenesSound += f.scenesSound;
            total.lists += f.lists;
            total.scenarios += f.scenarios;
            total.scenariosParsed += f.scenariosParsed;
            total.played += f.played;
        }
        if (batches % 50 == 0) {
            std::printf("fuzz: %.1f min, %lld batches\n",
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60, batches);
            std::fflush(stdout);
        }
    }
    const double mins = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    std::printf("fuzz: %.1f minutes, %lld batches: %lld scene files (%lld loadable), %lld build lists, %lld scenarios "
                "(%lld parsed, %lld played); %lld crashes, %lld hangs\n",
                mins, batches, total.scenes, total.scenesSound, total.lists, total.scenarios, total.scenariosParsed,
                total.played, crashes, hangs);
    // 1 means a crash or hang was found; 2 is kept for bad arguments, a missing corpus or a failed
    // pipe or fork.
    return crashes || hangs ? 1 : 0;
}
