/*
 * Drives scene changes one frame at a time and checks what the old and new scenes' scripts were
 * told and in which order. Scripts append their lifecycle calls to a trace reached through a
 * global pointer, and the fixture starts each test with Alpha loaded, stepped once and the trace
 * emptied. A test then requests a load, from outside or from a script's update, and calls t.step()
 * until the change should show. Failed requests must leave Alpha running and log exact lines.
 */
#include <gtest/gtest.h>

#include "platform/SceneFile.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Scripts are created by the world and know nothing of the fixture, so the trace reaches them
// through this global. While it is null, note() drops its text.
std::vector<std::string>* gTrace = nullptr;
void note(const std::string& s) {
    if (gTrace) gTrace->push_back(s);  // the fixture's world outlives the trace
}

class ScnProbe : public Script {
public:
    std::string tag = "?";
    std::string loadAt;  // a scene to load in the update of frame `loadFrame`
    // The default of -1 means no load is planned; loadFromUpdate sets a real frame.
    long long loadFrame = -1;
    bool async = false;
    AsyncLoadHandle handle;
    void awake() override { note(tag + ".awake"); }
    void onEnable() override { note(tag + ".onEnable"); }
    void start() override { note(tag + ".start"); }
    void update() override {
        note(tag + ".update");
        // An exact match makes the request in one frame only. The note comes first, so the
        // requesting frame still leaves its update in the trace.
        if (time().frameCount != loadFrame) return;
        if (async) handle = scenes().loadAsync(loadAt);
        else scenes().load(loadAt);
    }
    void onDisable() override { note(tag + ".onDisable"); }
    void onDestroy() override { note(tag + ".onDestroy"); }
};
CW_REGISTER(ScnProbe);

// A manager with a static instance and a static counter that outlive its scene.
class ScnManager : public Script {
public:
    // Set by awake and left alone when the scene goes, so the reference itself must read empty
    // once its object is destroyed.
    static Ref<ScnManager> instance;
    static int wakes;
    int bumps = 0;
    void awake() override {
        instance = this;
        ++wakes;
    }
    void Bump() { ++bumps; }
    static void describe(ClassBuilder<ScnManager>& c) {
        c.op("Bump", &ScnManager::Bump).staticField("instance", &ScnManager::instance).staticField("wakes", &ScnManager::wakes);
    }
};
Ref<ScnManager> ScnManager::instance;
int ScnManager::wakes = 0;
CW_REGISTER(ScnManager);

struct RuntimeSceneTest : ::testing::Test {
    std::vector<std::string> trace;
    TestWorld t;
    // Points into the current Alpha scene and dangles once that scene is replaced; the scene
    // builder sets it anew whenever Alpha is built.
    ScnProbe* alpha = nullptr;

    void SetUp() override {
        gTrace = &trace;
        // A static keeps its value from one test to the next in the same process, so the count
        // must restart here. The load below then brings it to 1.
        ScnManager::wakes = 0;
        t.world.scenes().registerScene("Alpha", [this](World& w) {
            auto& p = w.create("A").addComponent<ScnProbe>();
            p.tag = "Alpha";
            alpha = &p;
            w.create("Manager").addComponent<ScnManager>();
        });
        t.world.scenes().registerScene("Beta", [](World& w) { w.create("B").addComponent<ScnProbe>().tag = "Beta"; });
        t.world.scenes().load("Alpha");
        t.step();
        // Drops what Alpha's first frame recorded, so a test sees just the calls of its own steps.
        trace.clear();
    }
    // Runs before the fixture's members are destroyed, so a note made during that destruction
    // finds null and not a dying vector.
    void TearDown() override { gTrace = nullptr; }
    void loadFromUpdate(const std::string& scene, bool async) {
        alpha->loadAt = scene;
        alpha->async = async;
        // Aims at the next step: if t.frame() reads 1, the probe fires in frame 2. Call this right
        // before t.step(), or the frame may already have passed.
        alpha->loadFrame = t.frame() + 1;
    }
};

TEST_F(RuntimeSceneTest, ImmediateLoadTakesEffectAtTheStartOfTheNextFrame) {
    ObjectRef a = t.world.find("/A");
    loadFromUpdate("Beta", false);
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Alpha");
    EXPECT_TRUE(a);
    EXPECT_EQ(trace, std::vector<std::string>{"Alpha.update"});
    trace.clear();
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Beta");
    EXPECT_FALSE(a);
    EXPECT_TRUE(t.world.find("/B"));
    // The old scene is fully torn down before the new one wakes, and Beta gets its start and first
    // update within that same frame.
    std::vector<std::string> want{"Alpha.onDisable", "Alpha.onDestroy", "Beta.awake", "Beta.onEnable", "Beta.start",
                                  "Beta.update"};
    EXPECT_EQ(trace, want);
}

// The request is made during the first step, done turns true in the second while Alpha is still
// active, and the third step swaps the scenes.
TEST_F(RuntimeSceneTest, BackgroundLoadReportsDoneAFrameLaterAndReplacesTheSceneAfterThat) {
    loadFromUpdate("Beta", true);
    t.step();
    AsyncLoadHandle h = alpha->handle;
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->done);
    t.step();
    EXPECT_TRUE(h->done);
    EXPECT_FALSE(h->failed);
    EXPECT_EQ(t.world.scenes().activeName(), "Alpha");
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Beta");
    EXPECT_EQ(t.world.scenes().requests(), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST_F(RuntimeSceneTest, BackgroundLoadOfASceneThatCannotLoadReportsFailureAndTheSceneStays) {
    // Requested between frames and not from an update, so a single step is enough for the handle
    // to finish.
    AsyncLoadHandle h = t.world.scenes().loadAsync("Nowhere");
    t.step();
    EXPECT_TRUE(h->done);
    EXPECT_TRUE(h->failed);
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Alpha");
    EXPECT_TRUE(t.world.find("/A"));
    // The one counted load is SetUp's; a failed request adds nothing.
    EXPECT_EQ(t.world.scenes().sceneLoads(), 1);
    EXPECT_EQ(t.errorLines(), std::vector<std::string>{"error: scene \"Nowhere\" is unknown; staying in \"Alpha\""});
}

TEST_F(RuntimeSceneTest, ImmediateLoadOfAnUnknownSceneKeepsTheCurrentOneRunning) {
    t.world.scenes().load("Nowhere");
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Alpha");
    EXPECT_EQ(trace, std::vector<std::string>{"Alpha.update"});
    EXPECT_EQ(t.errorLines(), std::vector<std::string>{"error: scene \"Nowhere\" is unknown; staying in \"Alpha\""});
}

TEST_F(RuntimeSceneTest, SceneFileWithErrorsIsNotLoadedAndItsErrorsAreLogged) {
    // Broken is not registered in the fixture, so its content comes from this source, which
    // returns a prepared scene holding errors.
    t.world.scenes().setSource([](const std::string& name) {
        return prepareSceneText(R"({"objects": [{"name": "X", "components": [{"type": "NoSuchScript"}]}]})", name + ".json");
    });
    t.world.scenes().load("Broken");
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Alpha");
    EXPECT_TRUE(t.world.find("/A"));
    std::vector<std::string> want{"error: scene \"Broken\" could not be loaded; staying in \"Alpha\"",
                                  "  Broken.json: /X component 0: unknown script or component \"NoSuchScript\""};
    EXPECT_EQ(t.errorLines(), want);
}

TEST_F(RuntimeSceneTest, ReloadByBuildIndexBuildsTheSceneAfresh) {
    ObjectRef old = t.world.find("/A");
    int index = t.world.scenes().activeBuildIndex();
    EXPECT_EQ(t.world.scenes().buildList()[static_cast<size_t>(index)], "Alpha");
    t.world.scenes().load(index);
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Alpha");
    // The reference is tied to the old object and not to its path, so it reads empty although a
    // new /A exists.
    EXPECT_FALSE(old);
    EXPECT_TRUE(t.world.find("/A"));
    EXPECT_EQ(t.world.scenes().sceneLoads(), 2);
    EXPECT_EQ(trace.front(), "Alpha.onDisable");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Alpha.awake"), trace.end());
}

TEST_F(RuntimeSceneTest, LoadByIndexUsesTheBuildListAndOutOfRangeIsSkipped) {
    t.world.scenes().setBuildList({"Beta", "Alpha"});
    EXPECT_EQ(t.world.scenes().buildIndexOf("Alpha"), 1);
    EXPECT_EQ(t.world.scenes().buildIndexOf("Gamma"), -1);
    t.world.scenes().load(7);
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Alpha");
    EXPECT_EQ(t.warningLines(),
              std::vector<std::string>{"warning: scene load by build index 7: out of range (2 scenes); skipped"});
    t.world.scenes().load(0);
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Beta");
}

TEST_F(RuntimeSceneTest, StaticsSurviveLoadsAndAStaticInstanceReadsEmptyOnceItsSceneIsGone) {
    EXPECT_EQ(ScnManager::wakes, 1);
    ASSERT_TRUE(ScnManager::instance);
    t.world.scenes().load("Beta");
    t.step();
    EXPECT_FALSE(ScnManager::instance);
    // A call through the empty reference is skipped with a warning that names the class and field,
    // and the test carries on.
    ScnManager::instance->Bump();
    EXPECT_EQ(t.warningLines(), std::vector<std::string>{"warning: ScnManager.instance: empty reference; step skipped"});
    t.world.scenes().load("Alpha");
    t.step();
    EXPECT_EQ(ScnManager::wakes, 2) << "the counter kept its value across both loads";
    ASSERT_TRUE(ScnManager::instance);
    EXPECT_EQ(ScnManager::instance->bumps, 0);
    EXPECT_EQ(ScnManager::instance->gameObject().name(), "Manager");
}

} // namespace
