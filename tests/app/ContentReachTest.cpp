// The content check's reach rules: scenes the scripts load must be built, and every
// script class must sit in some built scene.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "RunnerSupport.h"
#include "app/ContentReach.h"
#include "platform/Reflection.h"

using namespace cw;
using namespace cw::app;
using cwtest::TempDir;
using cwtest::writeFile;

namespace {

// One message to a line, for reading in a failure.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// gtest builds a new fixture for each test, so the folder starts empty and changes to the rules do
// not carry over.
struct ContentReachTest : ::testing::Test {
    TempDir dir;
    ReachRules rules;
    void SetUp() override {
        // Secret is loaded by code but no test builds it; its place in `scenesAllowed` is what
        // keeps it out of the expected errors. Inert plays the same part among the classes.
        rules.loadedByCode = {"Menu", "Level", "Secret"};
        rules.scenesAllowed = {"Secret"};
        rules.classes = {"Manager", "Counter", "Inert"};
        rules.classesAllowed = {"Inert"};
        // A pair of class and field whose value is a scene name. Loader is left out of `classes`,
        // so nothing asks for it to be placed.
        rules.sceneFields = {{"Loader", "scenename"}};
    }
    // `objects` and `templates` are pasted in as raw JSON, so each must be a complete array.
    void scene(const std::string& name, const std::string& objects, const std::string& templates = "[]") {
        writeFile(dir / ("scenes/" + name + ".json"),
                  R"({"scene": ")" + name + R"(", "objects": )" + objects + R"(, "templates": )" + templates + "}");
    }
    void build(const std::string& list) { writeFile(dir / "build.json", list); }
    // The content is opened anew on each call, so scenes and build list must be written before it.
    std::vector<std::string> check() { return checkReach(Content::open(dir.path()), rules); }
    std::string listFile() { return (dir.path() / "build.json").string(); }
};

TEST_F(ContentReachTest, PassesWhenEveryLoadedSceneIsBuiltAndEveryClassPlaced) {
    // Placed deep in a child, or in a template, counts.
    scene("Menu", R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Manager"}]}]}])");
    // The scene named by the Loader is itself built, so the field rule is exercised here without
    // an error. Counter sits in a template and nowhere else.
    scene("Level", R"([{"name": "L", "components": [{"type": "Loader", "scenename": "Menu"}]}])",
          R"([{"name": "T", "components": [{"type": "Counter"}]}])");
    build(R"({"scenes": ["Menu", "Level"]})");
    EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(ContentReachTest, ReportsLoadedScenesMissingFromTheListAndUnplacedClasses) {
    scene("Menu", R"([{"name": "A", "components": [{"type": "Manager"}, {"type": "Loader", "scenename": "Bonus"}]}])");
    // Counter is placed here and in no other scene. Since Spare is not in the build list, the
    // class must still be reported.
    scene("Spare", R"([{"name": "S", "components": [{"type": "Counter"}]}])");  // on disk, not built
    build(R"({"scenes": ["Menu"]})");
    // The order matters to the comparison: scenes loaded by code, then scenes named by fields,
    // then classes. Manager is missing from the list because Menu places it.
    const std::vector<std::string> want{
        listFile() + ": scene \"Level\", which the scripts load, is not in the build list",
        listFile() + ": scene \"Bonus\", named by Loader.scenename in Menu, is not in the build list",
        listFile() + ": script class \"Counter\" is in no scene of the build list",
    };
    EXPECT_EQ(check(), want) << joined(check());
}

TEST_F(ContentReachTest, APartialFolderSkipsTheWholeGameRules) {
    // In a full folder this would give errors for Level, Manager and Counter; the partial flag
    // must silence them all.
    scene("Menu", "[]");
    build(R"({"scenes": ["Menu"], "partial": true})");
    EXPECT_EQ(check(), std::vector<std::string>{});
}

// A whole-game folder (not partial), so the reach check reads every scene too.
TEST_F(ContentReachTest, ADeeplyNestedSceneAndAFifoAreRefusedNotWalkedOrWaitedOn) {
    // The nesting is put together as text: 20000 openings, one leaf holding a Manager, then as
    // many closings. A reader that recursed once per level could run out of stack here.
    std::string deep;
    const int depth = 20000;
    for (int i = 0; i < depth; ++i) deep += R"({"name": "n", "children": [)";
    deep += "{\"name\": \"leaf\", \"components\": [{\"type\": \"Manager\"}]}";
    for (int i = 0; i < depth; ++i) deep += "]}";
    scene("Menu", "[" + deep + "]");
    // Opening a fifo for reading normally blocks until a writer appears, and this one gets none.
    // The check has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo((dir / "scenes/Level.json").c_str(), 0600), 0);
    build(R"({"scenes": ["Menu", "Level"]})");

    // In-process, the reach rules: no crash, no wait, and nothing found in either file.
    std::vector<std::string> reach = check();
    // Counter would be missing whatever these files held, so finding its message shows that the
    // check ran to its end. Other messages may stand beside it, hence a search and not a
    // comparison.
    EXPECT_NE(std::find(reach.begin(), reach.end(), listFile() + ": script class \"Counter\" is in no scene of the build list"),
              reach.end()) << joined(reach);

    // The binary, as a person runs it; a hang would be ended by the timeout.
    cwtest::BinaryRun run =
        cwtest::runCoachway({"--check-content", "--content", dir.path().string()}, true, "timeout 60");
    // Refused files must make the run fail with code 1, where a crash or the timeout would give
    // another code.
    EXPECT_EQ(run.code, 1) << run.output;
    const std::string menu = (dir / "scenes/Menu.json").string(), level = (dir / "scenes/Level.json").string();
    // The reported path repeats the name of every object on the way down, so the output can be
    // very long; the failure text is cut to 2000 characters.
    EXPECT_NE(run.output.find(menu + ": " + std::string(1, '/') + "n/n/"), std::string::npos) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("objects nested more than 256 deep"), std::string::npos) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find(level + ": cannot be read (not a regular file)"), std::string::npos) << run.output.substr(0, 2000);
}

TEST(ContentReachGame, EveryRegisteredScriptIsCheckedOutsideAShortAllowList) {
    ReachRules r = gameReachRules();
    // Walks the live registry, so a newly registered script that is absent from the rules fails
    // here by name. Allowed classes have to be in `classes` as well.
    for (const ClassInfo* c : Registry::get().all()) {
        if (!c->isScript) continue;
        EXPECT_NE(std::find(r.classes.begin(), r.classes.end(), c->name), r.classes.end()) << c->name;
    }
    // The cap stops the allow list from growing unnoticed: a fifth entry fails until this number
    // is changed too.
    EXPECT_LE(r.classesAllowed.size(), 4u);
    EXPECT_NE(std::find(r.loadedByCode.begin(), r.loadedByCode.end(), "SPLASH"), r.loadedByCode.end());
    EXPECT_EQ(r.scenesAllowed, std::vector<std::string>{"MenuHighwayRacer"});
}

TEST(ContentReachGame, TheGamesOwnContentPasses) {
    // Goes through the real binary, so the option, the exit code and every check behind
    // `--check-content` are covered along with the rules.
    cwtest::BinaryRun run = cwtest::runCoachway({"--check-content", "--content", std::string(COACHWAY_SOURCE_DIR) + "/content"});
    EXPECT_EQ(run.code, 0) << run.output;
}

} // namespace
