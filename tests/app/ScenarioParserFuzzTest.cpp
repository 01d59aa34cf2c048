// The scenario parser against mutated replays: seeded, so a failure names the input
// that caused it and reproduces. Over ten thousand inputs from the shipped replays
// and a file of every line kind, mutated byte- and word-wise. The parser must not
// crash (the sanitizer build checks for undefined behaviour), and every bad line is
// reported once, in file order, with the file and its own line number; a good
// command reads back from its trace text to the same words; and the program turns
// a bad file into exit code 2 with those messages, running nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "RunnerSupport.h"
#include "app/App.h"
#include "app/Scenario.h"
#include "app/ScenarioSyntax.h"

using namespace cw::scenario;
using namespace cwtest;

namespace {

constexpr std::uint64_t kSeed = 20261224;
constexpr int kInputs = 10000;
constexpr size_t kStretch = 24;  // lines of a seed taken at a time

// Every command, header and expectation at least once, on classes this test binary has.
const char* const kEveryLine = R"(# every kind of line
scene Probe
frame 0.02
seed 4
store fresh
content ../probe
before pref int Cash 5
before pref float Ratio 0.5
before pref string Name "a \"b\" \\ c"
before static RunnerProbe.level 3
before delete pref Old
before memory 512
before ram_ok false
at 0.5
wait 0.25
wait-until shown /Canvas/Win within 10
wait-until expect log "x" within 1
press /Canvas/Add
down Add
up "/Canvas/Two words"
slide /Canvas/Volume 0.75
call /Manager RunnerProbe Add 5
call /Manager RunnerProbe Say "two words"
call /Manager RunnerProbe Hide /Canvas/Add
call /Manager RunnerProbe Tick
start-sequence /Manager RunnerProbe Later 1.5
key back
touch began 1 2
touch moved 3 4 2 2 finger 1
touch ended 3 4 finger 1
drive 1 -0.5 0.25 for 2
drive 0 0
place /Bus 1 2 3 90
set pref int K 1
set pref float K 1.5
set pref string K "v"
delete pref K
set static RunnerProbe.level 2
set field /Manager RunnerProbe.counter 4
set field /Cam ChaseCamera.TPSOffset 0 1.5 -2
set animator /Door "doorOpen" true
activate /Door
deactivate /Door
enable /Body MeshRenderer
disable /Shut BoxCollider
enter /Bus /Stop
stay /Bus /Stop
leave /Bus /Stop
collide /Bus /Wall
timescale 0.5
ram_ok true
memory 2048
expect shown /A
expect hidden /A
expect exists /A
expect gone /A
expect text /A "t"
expect interactable /A
expect not-interactable /A
expect slider /A 0.5 0.01
expect fill /A 0.25
expect pref int K 1
expect pref float K 1.5 0.1
expect pref string K "v"
expect pref absent K
expect log "l"
expect log-count "l" 2
expect no-log "l"
expect warnings 1
expect no-warnings
expect errors 0
expect no-errors
expect ad "interstitial" 1
expect no-ad "hide top"
expect analytics "offroad level_no=3"
expect no-analytics "x"
expect scene Probe
expect requested Other
expect not-requested Other
expect static RunnerProbe.level 2
expect field /Manager RunnerProbe.counter 4
expect field /Cam ChaseCamera.TPSOffset 0 1.5 -2 0.1
expect timescale 1
expect volume 0.5
expect position /Bus 1 2 3 0.5
expect rotation /Bus 0 90 0 1
expect scale /Bus 1 1 1
expect speed /Bus below 5
expect speed /Bus above 1
expect contact enter /Bus Stop
expect sound /Music played "track_0" 2
expect sound /Music paused
expect sound /Music stopped 1
expect sound /Music paused "track_0" 2
expect sound /Music playing
expect sound /Music silent
expect clip /Music "track_0"
expect picture /Avatar "avatar0"
expect enabled /Body MeshRenderer
expect disabled /Body MeshRenderer
expect animator /Door "WALK" false
expect animator-state /Door "Open"
expect control-scheme Wheel
expect quality 2
expect frame-rate 60
expect sleep-timeout -1
expect skybox "sky"
expect vibrations 2
expect link "https://example.org" 1
expect no-link "https://example.org"
expect quit
expect no-quit
autoplay within 60
)";

// Words that matter to the parser, and ones that are nearly right.
const std::vector<std::string> kWords = {
    "at", "wait", "wait-until", "within", "expect", "press", "down", "up", "slide", "call", "start-sequence", "key",
    "back", "touch", "began", "moved", "ended", "finger", "drive", "for", "place", "set", "pref", "static", "field",
    "animator", "delete", "int", "float", "string", "absent", "before", "scene", "frame", "seed", "store", "fresh",
    "content", "enable", "disable", "sound", "played", "paused", "stopped", "shown", "text", "contact", "enter",
    "speed", "below", "true", "false", "autoplay", "memory", "ram_ok", "timescale",
    "0", "1", "-1", "-0", "0.5", "1e309", "-1e309", "nan", "inf", "+1", "3600", "3601", "1e-400", "99999999999",
    "18446744073709551616", "0.0005", "0x10", "1.", ".5", "9", "10",
    "\"\"", "\"a b\"", "\"\\n\"", "\"unterminated", "\"a\\q\"", "\"x\"y", "\\", "#", "#c", "/", "//", "..", "../x",
    "/A/B", "RunnerProbe", "RunnerProbe.level", "RunnerProbe.counter", "RunnerProbe.", ".level", "NoSuch.x",
    "ChaseCamera.TPSOffset", "MeshRenderer", "Add", "Later", "Tick", "Probe", "Other"};

const std::string kBytes = std::string(" \t\"\\#-.0123456789eE+/abz\r\x01\x7f\xff") + std::string(1, '\0');

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

std::vector<std::string> corpus() {
    std::vector<std::string> out{kEveryLine};
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(fs::path(COACHWAY_SOURCE_DIR) / "tests" / "scenarios"))
        if (e.path().extension() == ".scn") files.push_back(e.path());
    std::sort(files.begin(), files.end());  // the same order on every machine, for the seed
    for (auto& f : files) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        out.push_back(ss.str());
    }
    return out;
}

struct Mutator {
    std::mt19937_64 rng{kSeed};

    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

    // Changes one line in place, without adding or removing lines.
    void mutateLine(std::string& line) {
        switch (below(6)) {
            case 0: line.insert(below(line.size() + 1), 1, kBytes[below(kBytes.size())]); break;
            case 1: if (!line.empty()) line.erase(below(line.size()), 1); break;
            case 2: if (!line.empty()) line[below(line.size())] = kBytes[below(kBytes.size())]; break;
            case 3: {  // a word replaced
                std::vector<std::string> words;
                std::istringstream in(line);
                for (std::string w; in >> w;) words.push_back(w);
                if (words.empty()) words.push_back("");
                words[below(words.size())] = kWords[below(kWords.size())];
                line.clear();
                for (auto& w : words) line += (line.empty() ? "" : " ") + w;
                break;
            }
            case 4: line += " " + kWords[below(kWords.size())]; break;  // a word too many
            default: line = line.substr(0, below(line.size() + 1)); break;  // cut short
        }
    }
};

// "FILE:LINE: message" on one line: the line number of each.
std::vector<int> errorLines(const std::vector<std::string>& errors, const std::string& file, int lineCount,
                            const std::string& input) {
    std::vector<int> lines;
    for (auto& e : errors) {
        size_t digits = file.size() + 1, colon = e.find(':', digits);
        bool shaped = e.rfind(file + ":", 0) == 0 && colon != std::string::npos && colon > digits &&
                      e.find_first_not_of("0123456789", digits) == colon && e.compare(colon, 2, ": ") == 0 &&
                      e.size() > colon + 2 && e[colon + 2] != ' ' && e.find('\n') == std::string::npos;
        if (!shaped) {
            ADD_FAILURE() << "error without file and line: " << e << "\ninput:\n" << input;
            continue;
        }
        int n = std::stoi(e.substr(digits, colon - digits));
        EXPECT_TRUE(n >= 1 && n <= lineCount) << e << "\ninput:\n" << input;
        lines.push_back(n);
    }
    return lines;
}

TEST(ScenarioParserFuzz, MutatedReplaysNeverCrashAndEveryBadLineIsNamed) {
    const std::vector<std::string> seeds = corpus();
    ASSERT_GT(seeds.size(), 5u);
    for (auto& s : seeds) {
        // Any stretch of these must parse too: none relies on what comes before it.
        ParseResult base = parseScenario(s, "seed.scn", "/base");
        ASSERT_TRUE(base.scenario) << (base.errors.empty() ? "" : base.errors[0]);
    }
    Mutator mut;
    TempDir tmp;
    int bad = 0, good = 0, runs = 0;
    for (int i = 0; i < kInputs; ++i) {
        SCOPED_TRACE("input " + std::to_string(i) + " of seed " + std::to_string(kSeed));
        // A stretch of a seed file is itself a good replay: its headers still come first
        // and its times still go up.
        std::vector<std::string> lines = splitLines(seeds[mut.below(seeds.size())]);
        if (lines.size() > kStretch) {
            size_t from = mut.below(lines.size() - kStretch + 1);
            lines = std::vector<std::string>(lines.begin() + static_cast<long>(from),
                                             lines.begin() + static_cast<long>(from + kStretch));
        }
        // Most inputs change one line, so the errors must stay at or after it; the rest
        // are shuffled, doubled, cut and spliced as a whole.
        bool local = mut.below(4) != 0;
        size_t changed = mut.below(lines.size());
        if (local) {
            for (size_t k = 1 + mut.below(3); k > 0; --k) mut.mutateLine(lines[changed]);
        } else {
            for (size_t k = 1 + mut.below(6); k > 0; --k) {
                size_t a = mut.below(lines.size()), b = mut.below(lines.size());
                switch (mut.below(5)) {
                    case 0: std::swap(lines[a], lines[b]); break;
                    case 1: lines.insert(lines.begin() + static_cast<long>(a), lines[b]); break;
                    case 2: if (lines.size() > 1) lines.erase(lines.begin() + static_cast<long>(a)); break;
                    case 3: lines[a] += "\n" + lines[b]; break;
                    default: mut.mutateLine(lines[a]);
                }
            }
        }
        std::string text = join(lines);
        if (mut.below(20) == 0) {  // cut anywhere, often without its last line break
            text = text.substr(0, mut.below(text.size() + 1));
            local = false;
        }
        int lineCount = static_cast<int>(splitLines(text).size());

        ParseResult r = parseScenario(text, "fuzz.scn", "/base");
        ASSERT_NE(r.scenario.has_value(), !r.errors.empty());
        if (r.scenario) {
            ++good;
            // What the trace prints reads back to the same words.
            for (const auto* list : {&r.scenario->prelude, &r.scenario->commands})
                for (const Command& c : *list) {
                    ASSERT_TRUE(c.line >= 1 && c.line <= lineCount) << c.source;
                    std::vector<Token> tokens;
                    std::string problem;
                    ASSERT_TRUE(tokenize(c.source, tokens, problem)) << c.source << ": " << problem;
                    std::string again;
                    for (auto& t : tokens) again += (again.empty() ? "" : " ") + t.display();
                    EXPECT_EQ(again, c.source);
                }
            continue;
        }
        ++bad;
        std::vector<int> at = errorLines(r.errors, "fuzz.scn", lineCount, text);
        // One message a line, in file order.
        EXPECT_TRUE(std::adjacent_find(at.begin(), at.end(), std::greater_equal<int>()) == at.end())
            << "lines out of order or named twice:\n" << text;
        if (local && !at.empty()) {
            EXPECT_GE(at.front(), static_cast<int>(changed) + 1) << "an error before the changed line:\n" << text;
        }

        // Every 40th bad input through the program itself.
        if (bad % 40 == 0) {
            ++runs;
            fs::path file = tmp / "fuzz.scn";
            writeFile(file, text);
            std::ostringstream out, err;
            int code = cw::app::runApp({"--headless", "--scenario", file.string(), "--data-dir", (tmp / "d").string(),
                                        "--content", fixture("probe").string()},
                                       out, err);
            EXPECT_EQ(code, 2) << text;
            EXPECT_EQ(out.str(), "") << "something ran";
            std::vector<std::string> shown = splitLines(err.str());
            for (auto& e : r.errors) {
                std::string named = file.string() + e.substr(std::string("fuzz.scn").size());
                EXPECT_NE(err.str().find(named), std::string::npos) << named << "\nin:\n" << err.str();
            }
            EXPECT_NE(err.str().find("nothing was run"), std::string::npos) << err.str();
        }
    }
    // The mutations reach both sides of the parser.
    EXPECT_GT(bad, kInputs / 2);
    EXPECT_GT(good, kInputs / 20);
    EXPECT_GT(runs, 50);
}

} // namespace
