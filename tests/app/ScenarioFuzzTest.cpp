// Seeded mutation of replay files: whatever the bytes, parsing either gives a scenario or
// errors naming the file and line; a sample of the short scenarios that parse is played
// on the test fixtures and ends with a verdict. Nothing crashes or hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerSupport.h"
#include "app/App.h"
#include "app/Scenario.h"

using namespace cwtest;

namespace {

// Feeds the replay parser a long run of damaged texts and plays some of those it accepts. One
// Mutator with a single seeded generator makes the texts, so each input depends on the draws made
// before it. A refusal goes to clearError, while a parsed scenario must pass several filters
// before runApp plays it from a temporary folder. Faults are counted inside the loop, with the
// first of each kind kept as text, and checked after it, so one run reports its totals along with
// an example.
constexpr int kInputs = 12000;
constexpr int kMaxPlays = 150;
constexpr double kMaxPlaySeconds = 5;

// Binary mode keeps carriage returns and other raw bytes as they are on disk.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A last line without a break is kept and a closing break adds no empty line, but a carriage
// return stays at the end of its line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    // Line edits run first, 0 to 3 of them, then 0 to 2 byte edits on the joined text, where they
    // can also hit line breaks and so merge or split lines. Both counts are zero about once in 12
    // inputs, and then only the line ends can differ from the seed.
    std::string mutate(const std::string& seed) {
        std::vector<std::string> lines = splitLines(seed);
        const int lineRounds = pick(4);
        for (int i = 0; i < lineRounds; ++i) lineLevel(lines);
        std::string s;
        for (const std::string& l : lines) s += l + (pick(40) == 0 ? "\r\n" : "\n");
        const int byteRounds = pick(3);
        for (int i = 0; i < byteRounds; ++i) bytes(s);
        return s;
    }

private:
    // Gives 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // An empty range gives 0 instead of breaking the rule of pick. That 0 is still no valid index,
    // so callers check for emptiness before they use it to read or erase.
    std::size_t at(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(pick(static_cast<int>(n))); }

    std::string oddToken() {
        static const char* const tokens[] = {
            "0", "-0", "-1", "1e400", "-1e400", "nan", "inf", "0.0005", "0.001", "2147483648", "-2147483649",
            "99999999999999999999", "\"\"", "\"unterminated", "\"a\\\"b\"", "\\", "#", "/", "//", "/Canvas",
            "/Canvas/Play", "..", "../..", "/dev/zero", "int", "float", "string", "pref", "field", "within",
            "below", "above", "for", "fresh", "Menu", "Road", "TotalCash", "\xff\xfe", "\t", "x.y.z", "Slider.value",
        };
        // One token in eight is a single character repeated 1 to 3000 times, to try very long
        // words.
        if (pick(8) == 0) return std::string(static_cast<std::size_t>(1 + pick(3000)), "aZ9/\"."[pick(6)]);
        return tokens[pick(static_cast<int>(std::size(tokens)))];
    }

    // A command of the format with random or odd arguments.
    std::string someCommand() {
        static const char* const verbs[] = {
            "at", "wait", "wait-until", "press", "down", "up", "slide", "call", "start-sequence", "key", "touch",
            "drive", "place", "set", "delete", "activate", "deactivate", "enter", "stay", "leave", "collide",
            "timescale", "ram_ok", "memory", "expect", "enable", "disable", "before", "scene", "frame", "seed",
            "store", "content", "autoplay"};
        std::string line = verbs[pick(static_cast<int>(std::size(verbs)))];
        const int args = pick(6);
        for (int i = 0; i < args; ++i) line += " " + oddToken();
        return line;
    }

    // The default branch takes rolls 4 and 5, so a third of the edits replace a word. On an empty
    // list only the inserted command has an effect, which lets a text that lost its lines grow
    // again.
    void lineLevel(std::vector<std::string>& lines) {
        switch (pick(6)) {
            case 0:
                if (!lines.empty()) lines.erase(lines.begin() + static_cast<long>(at(lines.size())));
                break;
            case 1:
                if (!lines.empty()) lines.insert(lines.begin() + static_cast<long>(at(lines.size())), lines[at(lines.size())]);
                break;
            case 2:
                if (lines.size() > 1) std::swap(lines[at(lines.size())], lines[at(lines.size())]);
                break;
            case 3: lines.insert(lines.begin() + static_cast<long>(at(lines.size() + 1)), someCommand()); break;
            default:
                // One word of a line replaced by an odd token.
                if (!lines.empty()) {
                    // Words are split at whitespace without regard to quotes, so a quoted string
                    // with spaces counts as several words and can lose its opening or closing
                    // quote. Joining them again leaves single spaces and drops a trailing carriage
                    // return.
                    std::string& l = lines[at(lines.size())];
                    std::istringstream words(l);
                    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
                    if (w.empty()) break;
                    w[at(w.size())] = oddToken();
                    l.clear();
                    for (const std::string& x : w) l += (l.empty() ? "" : " ") + x;
                }
                break;
        }
    }

    void bytes(std::string& s) {
        switch (pick(3)) {
            case 0:
                if (!s.empty()) s[at(s.size())] = static_cast<char>(pick(256));
                break;
            case 1:
                // Removes 1 to 12 bytes; erase stops at the end of the text when fewer are left.
                if (!s.empty()) s.erase(at(s.size()), static_cast<std::size_t>(1 + pick(12)));
                break;
            // The sixth choice is the written zero byte, not the terminator of the literal, so a
            // real NUL goes into the text.
            default: s.insert(at(s.size() + 1), 1, "\"#\\ \n\0"[pick(6)]); break;
        }
    }

    std::mt19937 rng_;
};

// Every message names the file and a line of it, and stays short enough to read.
bool clearError(const std::string& e, const std::string& file) {
    if (e.rfind(file + ":", 0) != 0 || e.size() > 700) return false;
    // For the file "fuzz.scn" and the error "fuzz.scn:12: x" the search starts at 9 and stops at
    // 11, on the second colon. Stopping at 9 would mean there is no line number.
    const std::size_t digits = e.find_first_not_of("0123456789", file.size() + 1);
    return digits != std::string::npos && digits > file.size() + 1 && e[digits] == ':';
}

}  // namespace

TEST(ScenarioFuzz, EveryMutatedReplayParsesOrIsAClearErrorAndShortOnesPlayToAVerdict) {
    const fs::path dir = fs::path(COACHWAY_SOURCE_DIR) / "tests" / "scenarios";
    std::vector<std::string> corpus;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".scn") corpus.push_back(readText(entry.path()));
    std::sort(corpus.begin(), corpus.end());  // directory order is not fixed; the seed must replay
    ASSERT_GE(corpus.size(), 5u);
    const fs::path fixtures = fs::path(COACHWAY_SOURCE_DIR) / "tests" / "fixtures";
    // Half the inputs grow from the seeds on the small fixtures, which are the ones played.
    std::vector<std::string> small;
    for (const std::string& text : corpus)
        if (text.find("content ../fixtures/") != std::string::npos) small.push_back(text);
    // The loop takes an index modulo the size of this list, so it must not be empty.
    ASSERT_FALSE(small.empty());

    const unsigned seed = 1225;
    Mutator m(seed);
    TempDir tmp;
    const std::string name = (dir / "fuzz.scn").string();  // relative content folders resolve as the seeds' do
    int parsed = 0, refused = 0, unclear = 0, plays = 0, badVerdicts = 0;
    std::string firstUnclear, firstBadVerdict;
    for (int i = 0; i < kInputs; ++i) {
        // Halving i makes both lists advance one by one: inputs 6 and 7 both use n = 3, one from
        // corpus and one from small. With i itself, a list of even length would have half its
        // seeds skipped.
        const auto n = static_cast<std::size_t>(i / 2);
        const std::string text = m.mutate(i % 2 ? small[n % small.size()] : corpus[n % corpus.size()]);
        cw::scenario::ParseResult r = cw::scenario::parseScenario(text, name, dir);
        if (!r.scenario) {
            ++refused;
            // A refusal without a message counts as unclear too.
            std::string bad = r.errors.empty() ? "no error" : "";
            for (const std::string& e : r.errors)
                if (bad.empty() && !clearError(e, name)) bad = e.substr(0, 800) + " (" + std::to_string(e.size()) + " bytes)";
            if (!bad.empty() && unclear++ == 0) firstUnclear = "input " + std::to_string(i) + ": " + bad;
            continue;
        }
        ++parsed;
        // Played: short ones on the small fixtures (the game's own content takes longer to build).
        const cw::scenario::Scenario& sc = *r.scenario;
        const double frame = sc.frame.value_or(cw::scenario::kDefaultFrame);
        // Checked on the parsed result, since a mutation may have changed or removed the content
        // line even in a text from small.
        const bool onFixture = sc.content && sc.content->string().rfind(fixtures.string(), 0) == 0;
        // The step length is chosen so that kMaxSteps of them come to 5 seconds.
        const bool shortRun = cw::scenario::stepLimitLine(sc, kMaxPlaySeconds / static_cast<double>(cw::scenario::kMaxSteps)) == 0;
        const bool autoplay = std::any_of(sc.commands.begin(), sc.commands.end(),
                                          [](const cw::scenario::Command& c) { return c.op == cw::scenario::Op::Autoplay; });
        // At a frame of 0.01, 5 seconds are already 500 steps. Once the cap on plays is reached,
        // the remaining inputs are still parsed and counted.
        if (!onFixture || !shortRun || autoplay || frame < 0.01 || plays >= kMaxPlays) continue;
        ++plays;
        const fs::path file = tmp / "play.scn";
        writeFile(file, text);
        std::ostringstream out, err;
        // The content folder found by the parser is passed explicitly, because the text now lies
        // in another folder, where its relative path would lead elsewhere.
        const int code = cw::app::runApp({"--headless", "--scenario", file.string(), "--content", sc.content->string(),
                                          "--data-dir", (tmp / "data").string()},
                                         out, err);
        // Exit code 2 must come with something on the error stream, while 0 and 1 must come with a
        // scenario line in the output.
        const bool verdict = (code == 0 || code == 1 || code == 2) &&
                             (code != 2 || !err.str().empty()) && (code == 2 || out.str().find("scenario ") != std::string::npos);
        if (!verdict && badVerdicts++ == 0)
            firstBadVerdict = "input " + std::to_string(i) + ": exit " + std::to_string(code) + "\n" + err.str().substr(0, 800);
    }
    std::printf("replays: %d parsed, %d refused, %d played\n", parsed, refused, plays);
    RecordProperty("plays", plays);
    RecordProperty("parsed", parsed);
    EXPECT_EQ(unclear, 0) << "seed " << seed << ", " << firstUnclear;
    EXPECT_EQ(badVerdicts, 0) << "seed " << seed << ", " << firstBadVerdict;
    // Both paths were really taken, and some of what parsed was played.
    EXPECT_GT(parsed, kInputs / 20) << refused;
    // Of 12000 inputs more than 3000 must be refused and, by the check above, more than 600
    // parsed, so the test cannot pass by taking one path alone.
    EXPECT_GT(refused, kInputs / 4) << parsed;
    EXPECT_GT(plays, 20);
}
