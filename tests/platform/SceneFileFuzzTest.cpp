// Seeded mutation of scene files: whatever the bytes, loading either builds a scene that
// runs a few frames or reports clear errors naming the file; it never crashes or hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/SceneFile.h"
#include "platform/TestWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Spread over the seven seed files in turn, this gives each about 1714 mutated texts.
constexpr int kInputs = 12000;
// Passed as the file's name, so an error line must start with it to count as clear.
constexpr const char* kName = "fuzz.json";

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, which
// json::parse in structural() would reject with an exception.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Small scenes that between them use every kind of field, bindings, templates and records.
std::vector<std::string> seeds() {
    const fs::path src = COACHWAY_SOURCE_DIR;
    std::vector<std::string> out;
    for (const fs::path& p : {src / "tests/fixtures/ui/scenes/Menu.json", src / "tests/fixtures/ui/scenes/Garage.json",
                              src / "tests/fixtures/probe/scenes/Probe.json", src / "tests/fixtures/drive/scenes/Road.json",
                              src / "content/scenes/Loading.json", src / "content/scenes/Start.json",
                              src / "content/scenes/GameOver.json"})
        out.push_back(readText(p));
    return out;
}

// Every choice draws from one generator, so the same seed and the same order of calls repeat the
// same texts in the same build. An added or removed draw changes all the inputs that follow it.
class Mutator {
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    std::string mutate(const std::string& seed) {
        // Half the inputs get tree damage first, then all get one to four byte rounds. Each round
        // does nothing one time in five, so in about 6% of inputs every round is a no-op and the
        // structural change, if there was one, reaches the loader as valid JSON.
        std::string s = pick(2) == 0 ? structural(seed) : seed;
        const int rounds = 1 + pick(4);
        for (int i = 0; i < rounds; ++i) bytes(s);
        return s;
    }

private:
    // Needs n of at least 1, since the range is 0 to n - 1; callers check for empty containers
    // first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // For an empty string the result is 0, which insert accepts but indexing must not use, hence
    // the empty checks in bytes().
    std::size_t at(const std::string& s) { return s.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(s.size()))); }

    // Byte-level damage: flips, insertions of JSON-ish tokens, cuts and copies.
    void bytes(std::string& s) {
        static const char* const tokens[] = {"{", "}", "[", "]", "\"", ",", ":", "null", "true", "-1", "1e400",
                                             "2147483648", "-2147483649", "\\u0000", "\xff", "\"type\":", "\"name\":"};
        switch (pick(5)) {
            case 0:
                if (!s.empty()) s[at(s)] = static_cast<char>(pick(256));
                break;
            case 1: s.insert(at(s), tokens[pick(static_cast<int>(std::size(tokens)))]); break;
            case 2:
                if (!s.empty()) {
                    const std::size_t from = at(s);
                    // The start lies inside the string, and a count running past the end is cut
                    // short by erase.
                    s.erase(from, static_cast<std::size_t>(1 + pick(16)));
                }
                break;
            case 3:
                if (!s.empty()) {
                    const std::size_t from = at(s);
                    // substr makes its own copy first, so inserting it into the same string is
                    // well defined.
                    s.insert(at(s), s.substr(from, static_cast<std::size_t>(1 + pick(64))));
                }
                break;
            default: break;  // leave the structural change alone
        }
    }

    json oddValue() {
        switch (pick(12)) {
            case 0: return nullptr;
            case 1: return 2147483647;
            case 2: return -2147483647 - 1;
            case 3: return 1e38;
            case 4: return -0.0;
            case 5: return std::string(5000, 'n');
            case 6: return json::array();
            case 7: return json::object();
            case 8: return "/Canvas";
            case 9: return json::array({1, 2, 3});
            case 10: {
                json deep = json::array();
                // Each pass wraps the previous value in one more array, giving 301 nested levels.
                for (int i = 0; i < 300; ++i) deep = json::array({deep});
                return deep;
            }
            default: return pick(2) == 0;
        }
    }

    // Picks a random node of the tree.
    json* node(json& root) {
        // Walks down from the root with a one in four chance of stopping at each level, and at
        // most 12 steps. Scalars and empty containers end the walk, so the result may be the root,
        // a branch or a leaf. The pointer refers into root, so edits through it change the tree.
        json* cur = &root;
        for (int depth = 0; depth < 12 && (cur->is_object() || cur->is_array()) && !cur->empty(); ++depth) {
            if (pick(4) == 0) break;
            auto it = cur->begin();
            std::advance(it, pick(static_cast<int>(cur->size())));
            cur = &*it;
        }
        return cur;
    }

    // Tree-level damage: a value of another type, a key dropped or added, an element doubled.
    std::string structural(const std::string& seed) {
        json root = json::parse(seed);
        json* n = node(root);
        switch (pick(5)) {
            case 0: *n = oddValue(); break;
            case 1:
                // Objects keep their keys sorted, so the key dropped is the alphabetically first
                // one. Anything else, an empty object included, is replaced.
                if (n->is_object() && !n->empty()) n->erase(n->begin());
                else *n = oddValue();
                break;
            case 2:
                if (n->is_object()) (*n)[pick(2) ? "type" : "bogus"] = oddValue();
                break;
            case 3:
                // Doubling an object in a list also produces two siblings with the same path.
                if (n->is_array() && !n->empty()) n->push_back((*n)[0]);
                break;
            default:
                if (n->is_object() && n->contains("name")) (*n)["name"] = pick(2) ? "a/b" : "";
                break;
        }
        // -1 writes everything on one line and 1 indents by one space, so later byte damage meets
        // both layouts.
        return root.dump(pick(2) ? -1 : 1);
    }

    std::mt19937 rng_;
};

}  // namespace

TEST(SceneFileFuzz, EveryMutatedSceneBuildsAndRunsOrIsAClearError) {
    const std::vector<std::string> corpus = seeds();
    // Fixed, and printed on failure together with the input's number, so a failing text can be
    // produced again.
    const unsigned seed = 1224;
    Mutator m(seed);
    int built = 0, refused = 0, unclear = 0;
    std::string firstUnclear;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kInputs; ++i) {
        const std::string text = m.mutate(corpus[static_cast<std::size_t>(i) % corpus.size()]);
        cw::ScenePrepared p = cw::prepareSceneText(text, kName);
        if (!p.build) {
            ++refused;
            bool clear = !p.errors.empty();
            // Each error needs the file name prefix and at most 600 bytes, so a quoted 5000-byte
            // name must have been shortened.
            for (const std::string& e : p.errors) clear = clear && e.rfind(std::string(kName) + ": ", 0) == 0 && e.size() <= 600;
            // The post-increment lets only the first unclear input fill the message, while all of
            // them are counted.
            if (!clear && unclear++ == 0)
                firstUnclear = "input " + std::to_string(i) + ": " + (p.errors.empty() ? "no error" : p.errors[0].substr(0, 700));
            continue;
        }
        ++built;
        cwtest::TestWorld t([&](cw::World& w) { p.build->build(w); });
        t.run(0.06);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_EQ(unclear, 0) << "seed " << seed << ", " << firstUnclear;
    // Both paths were really taken.
    EXPECT_GT(built, kInputs / 20);
    // The two counts add up to 12000, so this asks for more than 6000 refusals next to more than
    // 600 built scenes.
    EXPECT_GT(refused, kInputs / 2);
}
