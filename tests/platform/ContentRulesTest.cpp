// What the content check asks of a scene beyond loading it: physical values that make
// sense, a "scene" field that names its own file, and each build-list entry once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RunnerSupport.h"
#include "platform/SceneFile.h"

using namespace cw;
using cwtest::TempDir;
using cwtest::writeFile;

namespace {

// Puts each error on its own line for failure messages; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// One bus whose object keys and components are given.
std::string busScene(const std::string& objectKeys, const std::string& components) {
    // Both arguments are raw JSON pasted into the text. The comma is added only when there are
    // object keys, so an empty string still gives valid JSON. The scene is named "Road" to match
    // the name the tests pass to the check; otherwise each case would report a second error.
    return R"({"scene": "Road", "objects": [{"name": "Bus")" + (objectKeys.empty() ? "" : ", " + objectKeys) +
           R"(, "components": [)" + components + "]}]}";
}

// Each case breaks one rule and must give exactly one error, so a rule that fires twice, or a
// second rule that fires on the same value, fails the test too.
TEST(ContentRules, MeaninglessPhysicalValuesAreErrorsNamingFileObjectAndField) {
    struct Case {
        const char* what;
        // `error` is a part of the expected message, not all of it. Cases that begin with
        // "road.json:" also check that the file is named.
        std::string keys, components, error;
    };
    // Velocity is given in m/s but judged in km/h: 300 x 3.6 = 1080, over the limit of 1000.
    // Values on an object key are reported as "/Bus scale", those on a component as "/Bus
    // (Rigidbody).mass".
    const Case cases[] = {
        {"negative mass", "", R"({"type": "Rigidbody", "mass": -6000})",
         "road.json: /Bus (Rigidbody).mass: must be above 0 and at most 1e+06 kg, not -6000"},
        {"no mass", "", R"({"type": "Rigidbody", "mass": 0})", "/Bus (Rigidbody).mass: must be above 0"},
        {"negative drag", "", R"({"type": "Rigidbody", "drag": -1})",
         "/Bus (Rigidbody).drag: must be 0 or more and at most 1e+06, not -1"},
        {"a body thrown faster than the bound", "", R"({"type": "Rigidbody", "velocity": [300, 0, 0]})",
         "/Bus (Rigidbody).velocity: a speed of 1080 km/h is beyond 1000 km/h"},
        {"scale 0", R"("scale": [1, 0, 1])", "", "road.json: /Bus scale: each factor must be above 0 and at most 100000, not 0"},
        {"negative scale", R"("scale": [-1, 1, 1])", "", "/Bus scale: each factor must be above 0 and at most 100000, not -1"},
        {"a negative box", "", R"({"type": "BoxCollider", "size": [2, -3, 12]})",
         "/Bus (BoxCollider).size: each size must be above 0 and at most 100000 m, not -3"},
        {"a flat box", "", R"({"type": "BoxCollider", "size": [2, 0, 12]})", "/Bus (BoxCollider).size: each size must be above 0"},
        {"a sphere of no size", "", R"({"type": "SphereCollider", "radius": 0})",
         "/Bus (SphereCollider).radius: must be above 0 and at most 100000 m, not 0"},
        {"a negative capsule", "", R"({"type": "CapsuleCollider", "radius": 0.5, "height": -2})",
         "/Bus (CapsuleCollider).height: must be above 0"},
        {"a bus far out", R"("position": [3e38, 0, 0])", "", "road.json: /Bus position: 3e+38 is beyond 100000 m"},
        {"just past the bound", R"("position": [0, 0, -100001])", "", "/Bus position: -100001 is beyond 100000 m"},
        {"a collider centre far out", "", R"({"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 2e5, 0]})",
         "/Bus (BoxCollider).center: 200000 is beyond 100000 m"},
        {"a camera offset far out", "", R"({"type": "ChaseCamera", "TPSOffset": [0, 0, -1e7]})",
         "/Bus (ChaseCamera).TPSOffset: -1e+07 is beyond 100000 m"},
        {"a rotation of no meaning", R"("rotation": [0, 1e30, 0])", "", "/Bus rotation: 1e+30 degrees is beyond 100000"},
        {"a top speed of 1e30", "", R"({"type": "VehicleController", "maxspeed": 1e30})",
         "road.json: /Bus (VehicleController).maxspeed: must be above 0 and at most 1000 km/h, not 1e+30"},
        {"no top speed", "", R"({"type": "VehicleController", "maxspeed": 0})",
         "/Bus (VehicleController).maxspeed: must be above 0"},
        {"a negative reverse speed", "", R"({"type": "VehicleController", "maxReverseSpeed": -5})",
         "/Bus (VehicleController).maxReverseSpeed: must be 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = busScene(c.keys, c.components);
        std::vector<std::string> errors = checkSceneText(text, "road.json", "Road");
        // An ASSERT, because the next line reads `errors[0]`; on failure it leaves the test, and
        // the remaining cases do not run.
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // The game itself still loads such a scene as it always did.
        EXPECT_TRUE(prepareSceneText(text, "road.json").build);
    }
}

// Guards against limits that are too strict. Position -100000, scale 100000 and top speed 1000 sit
// exactly on their upper bounds, and a reverse speed of 0 on its lower one, so these bounds are
// inclusive. The velocity of 277 m/s is 997.2 km/h, just under the limit.
TEST(ContentRules, TheRealGamesValuesAndTheBoundsThemselvesPass) {
    const std::string bus = busScene(R"("position": [14000, 0.5, -100000], "rotation": [0, -270, 0], "scale": [0.5, 1, 100000])",
                                     R"({"type": "Rigidbody", "mass": 6000, "drag": 0.01, "angularDrag": 0.5, "velocity": [0, 0, 277]},
                                        {"type": "BoxCollider", "size": [1, 16000, 0.1], "center": [0, 1.7, 0]},
                                        {"type": "VehicleController", "maxspeed": 1000, "maxReverseSpeed": 0, "wheelbase": 7.15},
                                        {"type": "ChaseCamera", "TPSOffset": [0, 1.5, -6]})");
    std::vector<std::string> errors = checkSceneText(bus, "road.json", "Road");
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

// Compares the whole list, so order counts: errors from the object tree come before those from
// templates. A nested object is named by its full path, a template by "#" and its name. A and B
// give no scale and draw no error, so an omitted value is accepted.
TEST(ContentRules, ObjectsDeepInTheTreeAndInTemplatesAreChecked) {
    const std::string text = R"({"scene": "Road",
        "objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "scale": [1, 1, 0]}]}]}],
        "templates": [{"name": "Rider", "components": [{"type": "Rigidbody", "mass": -1}]}]})";
    std::vector<std::string> errors = checkSceneText(text, "road.json", "Road");
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "road.json: /A/B/C scale: each factor must be above 0 and at most 100000, not 0",
                          "road.json: #Rider (Rigidbody).mass: must be above 0 and at most 1e+06 kg, not -1"}))
        << joined(errors);
}

// The last argument is the scene name the file stands for, and the "scene" field is compared with
// that.
TEST(ContentRules, ASceneFieldMustNameItsOwnFile) {
    EXPECT_EQ(checkSceneText(R"({"scene": "Parking", "objects": []})", "GamePlay.json", "GamePlay"),
              std::vector<std::string>{"GamePlay.json: scene: \"Parking\" does not match the file, which holds scene \"GamePlay\""});
    EXPECT_TRUE(checkSceneText(R"({"scene": "GamePlay", "objects": []})", "GamePlay.json", "GamePlay").empty());
    EXPECT_TRUE(checkSceneText(R"({"objects": []})", "GamePlay.json", "GamePlay").empty()) << "the field may be left out";
}

// A folder of scenes named in a build list.
struct ContentRulesFolder : ::testing::Test {
    // gtest makes a new fixture for each test, so each one works in its own folder.
    TempDir dir;
    // Writes a scene whose "scene" field agrees with its file name, so only what `objects` holds
    // can be wrong. `objects` is raw JSON, an empty array by default.
    void scene(const std::string& name, const std::string& objects = "[]") {
        writeFile(dir / ("scenes/" + name + ".json"), R"({"scene": ")" + name + R"(", "objects": )" + objects + "}");
    }
    // Writes the build list and opens the folder afresh, so the scene files must be written before
    // this call.
    std::vector<std::string> check(const std::string& list) {
        writeFile(dir / "build.json", list);
        return Content::open(dir.path()).checkAll();
    }
    // The list's path as the error messages print it, for building the expected text.
    std::string listFile() { return (dir.path() / "build.json").string(); }
};

// Road has a bad scale and is listed twice, yet its scale error must appear once. Entries are
// counted from 1: the second "Menu" has index 2 in the array and is reported as entry 3. The
// scene's own error comes before the complaints about the list.
TEST_F(ContentRulesFolder, AnEntryListedTwiceIsAnErrorAndItsSceneCheckedOnce) {
    scene("Menu");
    scene("Road", R"([{"name": "Bus", "scale": [0, 1, 1]}])");
    std::vector<std::string> errors = check(R"({"scenes": ["Menu", "Road", "Menu", "Road"], "partial": true})");
    EXPECT_EQ(errors, (std::vector<std::string>{
                          (dir.path() / "scenes/Road.json").string() +
                              ": /Bus scale: each factor must be above 0 and at most 100000, not 0",
                          listFile() + ": scene \"Menu\" is listed again at entry 3 (first at entry 1)",
                          listFile() + ": scene \"Road\" is listed again at entry 4 (first at entry 2)"}))
        << joined(errors);
}

// The first entry is accepted and the other 9999 are each reported once. Every repeat points back
// to the first entry, not to the one just before it, as the last message shows.
TEST_F(ContentRulesFolder, TenThousandEntriesOfOneSceneGiveOneErrorEach) {
    scene("Menu");
    std::string list = R"({"partial": true, "scenes": [)";
    // No comma before the first name; the closing brackets are added where the list is passed to
    // `check`.
    for (int i = 0; i < 10000; ++i) list += std::string(i ? ", " : "") + "\"Menu\"";
    std::vector<std::string> errors = check(list + "]}");
    ASSERT_EQ(errors.size(), 9999u);
    EXPECT_EQ(errors.back(), listFile() + ": scene \"Menu\" is listed again at entry 10000 (first at entry 1)");
}

TEST_F(ContentRulesFolder, ANameThatLeavesTheFolderIsNotRead) {
    // This is just where "scenes/../outside.json" would lead, and its zero scale would be reported
    // if it were read. Since the list must hold the name error alone, the test shows that the file
    // was left unread.
    writeFile(dir / "outside.json", R"({"objects": [{"name": "X", "scale": [0, 0, 0]}]})");
    std::vector<std::string> errors = check(R"({"scenes": ["../outside"], "partial": true})");
    EXPECT_EQ(errors, std::vector<std::string>{listFile() + ": scene name \"../outside\" is not a plain name"});
}

} // namespace
