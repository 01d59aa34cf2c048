/*
 * Fixes the order in which script callbacks run through scene load, frames, switching, copying and
 * destroying. Probe scripts append lines to the list behind gTrace, and each test compares that
 * list with the sequence it expects. Building a TestWorld already runs frame 1, so the trace then
 * holds the load and the first updates; each step adds one frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// A global, since the world creates the scripts and they have no link to the fixture. It is null
// outside a test, so no probe may run then; each TestWorld is local to a test body and is gone
// before TearDown.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public Script {
public:
    // Tests set the tag right after addComponent. That is early enough even for awake, which does
    // not run until the setup callback has returned.
    std::string tag = "?";
    void awake() override { gTrace->push_back(tag + ".awake"); }
    void onEnable() override { gTrace->push_back(tag + ".onEnable"); }
    void start() override { gTrace->push_back(tag + ".start"); }
    void update() override { gTrace->push_back(tag + ".update"); }
    void onDisable() override { gTrace->push_back(tag + ".onDisable"); }
    void onDestroy() override { gTrace->push_back(tag + ".onDestroy"); }
    static void describe(ClassBuilder<Tracer>& c) { c.field("tag", &Tracer::tag); }
};
CW_REGISTER(Tracer);

void note(const std::string& s) { gTrace->push_back(s); }

// Records every phase of the frame, to guard the frame order.
class LcOrderProbe : public Script {
public:
    ObjectRef victim;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        // A delay of zero is still not a direct call: Ping runs in frame 2, after update. Its name
        // is resolved through the op registered in describe.
        invoke("Ping", 0);
        startRoutine(sequence(), "sequence");
    }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        // Requested in the middle of frame 2, so the trace shows how late in that frame the object
        // really goes.
        if (time().frameCount == 2) destroy(victim);
    }
    void lateUpdate() override { note("lateUpdate"); }
    void Ping() { note("delayed call"); }
    // Resumes twice within frame 2: after update and the delayed calls, then once more after
    // lateUpdate.
    Routine sequence() {
        co_await waitNextFrame();
        note("routine: next frame");
        co_await waitEndOfFrame();
        note("routine: end of frame");
    }
    static void describe(ClassBuilder<LcOrderProbe>& c) { c.op("Ping", &LcOrderProbe::Ping); }
};
CW_REGISTER(LcOrderProbe);

class LcDestroyProbe : public Script {
public:
    void onDestroy() override { note("destroyed"); }
};
CW_REGISTER(LcDestroyProbe);

// Turns another script on in the update of a given frame.
class LcEnabler : public Script {
public:
    Ref<Tracer> target;
    // Frame 2 is the first one a test steps itself, after the frame run while the world is built.
    long long atFrame = 2;
    void update() override {
        if (time().frameCount == atFrame) target->setEnabled(true);
    }
    static void describe(ClassBuilder<LcEnabler>& c) { c.field("target", &LcEnabler::target); }
};
CW_REGISTER(LcEnabler);

// Switches its own object off from inside awake. No onEnable may follow, and no onDisable either,
// because the script was never enabled.
class LcSelfHider : public Script {
public:
    void awake() override {
        note("H.awake");
        gameObject().setActive(false);
    }
    void onEnable() override { note("H.onEnable"); }
    void start() override { note("H.start"); }
    void onDisable() override { note("H.onDisable"); }
};
CW_REGISTER(LcSelfHider);

class LcSpawner : public Script {
public:
    ObjectRef prefab;
    void update() override {
        // Limits the probe to a single copy. The two notes bracket instantiate, so whatever the
        // copy records between them ran inside that call.
        if (time().frameCount != 2) return;
        note("spawn");
        instantiate(prefab);
        note("spawned");
    }
    static void describe(ClassBuilder<LcSpawner>& c) { c.field("prefab", &LcSpawner::prefab); }
};
CW_REGISTER(LcSpawner);

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> trace;
    // Each test gets a new fixture and so an empty trace.
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
};

TEST_F(LifecycleTest, SceneLoadRunsAwakeEnableThenStartBeforeFirstUpdate) {
    TestWorld t([](World& w) {
        w.create("A").addComponent<Tracer>().tag = "A";
        GameObject& b = w.create("B");
        b.addComponent<Tracer>().tag = "B";
        b.getComponent<Tracer>()->setEnabled(false);
    });
    // B is disabled: awake only.
    std::vector<std::string> want{"A.awake", "A.onEnable", "B.awake", "A.start", "A.update"};
    EXPECT_EQ(trace, want);
}

TEST_F(LifecycleTest, ObjectActivatedDuringFrameStartsBeforeItsNextUpdate) {
    TestWorld t([](World& w) {
        GameObject& late = w.create("Late");
        late.addComponent<Tracer>().tag = "L";
        // An inactive object holds back even awake, whereas a disabled script on an active object
        // still gets it.
        late.setActive(false);
    });
    EXPECT_TRUE(trace.empty());
    // awake and onEnable run inside setActive, before it returns. start waits for the next frame,
    // where it comes just ahead of update.
    t.world.find("/Late")->setActive(true);
    std::vector<std::string> want{"L.awake", "L.onEnable"};
    EXPECT_EQ(trace, want);
    t.step();
    want.insert(want.end(), {"L.start", "L.update"});
    EXPECT_EQ(trace, want);
    t.world.find("/Late")->setActive(false);
    EXPECT_EQ(trace.back(), "L.onDisable");
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameEmptiesHandles) {
    TestWorld t([](World& w) { w.create("A").addComponent<Tracer>().tag = "A"; });
    ObjectRef a = t.world.find("/A");
    // Both kinds of handle are taken before the destroy, to show that the object's and the
    // script's empty together.
    Ref<Tracer> tr = a->getComponent<Tracer>();
    t.world.destroy(a);
    EXPECT_TRUE(a) << "still there until the end of the frame";
    t.step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(tr);
    EXPECT_EQ(trace.back(), "A.onDestroy");
}

TEST_F(LifecycleTest, FrameRunsStartFixedUpdateUpdateDelayedCallsRoutinesLateUpdateThenEndOfFrame) {
    TestWorld t([](World& w) {
        GameObject& victim = w.create("Victim");
        victim.addComponent<LcDestroyProbe>();
        w.create("Probe").addComponent<LcOrderProbe>().victim = victim.ref();
        w.addEndOfFrameHook([] { note("end-of-frame hook"); });
    });
    // Frame 1 has no delayed call and no routine line, because both were only set up in its start.
    std::vector<std::string> frame1{"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate", "end-of-frame hook"};
    EXPECT_EQ(trace, frame1);
    trace.clear();
    t.step();  // 0.02 s: exactly one fixed step
    // The destroyed object is torn down after the end-of-frame routines but before the hook, so a
    // hook no longer finds it.
    std::vector<std::string> frame2{"fixedUpdate",          "update",     "delayed call",
                                    "routine: next frame",  "lateUpdate", "routine: end of frame",
                                    "destroyed",            "end-of-frame hook"};
    EXPECT_EQ(trace, frame2);
}

TEST_F(LifecycleTest, SceneLoadWakesObjectsInFileOrderThenStartsThemInTheSameOrder) {
    TestWorld t([](World& w) {
        GameObject& a = w.create("A");
        a.addComponent<Tracer>().tag = "A";
        w.create("A1", a.ref()).addComponent<Tracer>().tag = "A1";
        w.create("A2", a.ref()).addComponent<Tracer>().tag = "A2";
        w.create("B").addComponent<Tracer>().tag = "B";
    });
    // Each object gets awake and onEnable as a pair, a parent before its children. No start runs
    // until all objects are awake, so a start may rely on what any other awake set up.
    std::vector<std::string> want{"A.awake",  "A.onEnable", "A1.awake", "A1.onEnable", "A2.awake", "A2.onEnable",
                                  "B.awake",  "B.onEnable", "A.start",  "A1.start",    "A2.start", "B.start",
                                  "A.update", "A1.update",  "A2.update", "B.update"};
    EXPECT_EQ(trace, want);
}

TEST_F(LifecycleTest, ScriptEnabledDuringUpdateStartsBeforeItsNextUpdate) {
    TestWorld t([](World& w) {
        // A is created before B, so its update comes first in the pass and B is already enabled
        // when its turn comes.
        auto& enabler = w.create("A").addComponent<LcEnabler>();
        auto& b = w.create("B").addComponent<Tracer>();
        b.tag = "B";
        b.setEnabled(false);
        enabler.target = &b;
    });
    EXPECT_EQ(trace, std::vector<std::string>{"B.awake"});
    t.step();  // frame 2: A turns B on during update; B comes later in the same pass
    // onEnable comes at once, but B gets no update in this pass because it has not started yet.
    EXPECT_EQ(trace, (std::vector<std::string>{"B.awake", "B.onEnable"}));
    t.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"B.awake", "B.onEnable", "B.start", "B.update"}));
}

TEST_F(LifecycleTest, AwakeAndStartRunOnceWhileEnableAndDisableFollowEveryChange) {
    TestWorld t([](World& w) { w.create("A").addComponent<Tracer>().tag = "A"; });
    ObjectRef a = t.world.find("/A");
    Ref<Tracer> s = a->getComponent<Tracer>();
    trace.clear();
    a->setActive(false);
    t.step();
    a->setActive(true);
    t.step();
    s->setEnabled(false);
    t.step();
    s->setEnabled(true);
    s->setEnabled(true);  // no change, no call
    t.step();
    // The steps taken while the object or the script is off add nothing. Neither awake nor start
    // returns, since both ran in the frame that was cleared above.
    std::vector<std::string> want{"A.onDisable", "A.onEnable", "A.update", "A.onDisable", "A.onEnable", "A.update"};
    EXPECT_EQ(trace, want);
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsActiveInTheHierarchy) {
    TestWorld t([](World& w) {
        GameObject& parent = w.create("P");
        parent.setActive(false);
        w.create("On", parent.ref()).addComponent<Tracer>().tag = "On";
        GameObject& off = w.create("Off", parent.ref());
        off.addComponent<Tracer>().tag = "Off";
        // Off has its own switch off as well, so activating the parent wakes On and leaves this
        // one asleep.
        off.setActive(false);
    });
    EXPECT_TRUE(trace.empty());
    t.world.find("/P")->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"On.awake", "On.onEnable"}));
    t.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"On.awake", "On.onEnable", "On.start", "On.update"}));
}

TEST_F(LifecycleTest, AwakeThatSwitchesItsObjectOffGetsNoEnableUntilItIsBackOn) {
    TestWorld t([](World& w) { w.create("H").addComponent<LcSelfHider>(); });
    EXPECT_EQ(trace, std::vector<std::string>{"H.awake"});
    EXPECT_FALSE(t.world.find("/H")->activeSelf());
    // awake is not run again, or the object would hide itself once more. Only the onEnable held
    // back earlier runs here, and start follows in the step.
    t.world.find("/H")->setActive(true);
    t.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"H.awake", "H.onEnable", "H.start"}));
}

TEST_F(LifecycleTest, CopyMadeDuringUpdateWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    TestWorld t([](World& w) {
        // The copy takes its tag from the template, which is why the trace below reads T.
        GameObject& tpl = w.createTemplate("Tpl");
        tpl.addComponent<Tracer>().tag = "T";
        w.create("S").addComponent<LcSpawner>().prefab = tpl.ref();
    });
    EXPECT_TRUE(trace.empty()) << "a template never wakes";
    t.step();
    // The copy wakes inside instantiate but neither starts nor updates in the frame that made it.
    EXPECT_EQ(trace, (std::vector<std::string>{"spawn", "T.awake", "T.onEnable", "spawned"}));
    t.step();
    EXPECT_EQ(trace, (std::vector<std::string>{"spawn", "T.awake", "T.onEnable", "spawned", "T.start", "T.update"}));
}

TEST_F(LifecycleTest, DestroyedTreeGetsDisableThenDestroyAtEndOfFrame) {
    TestWorld t([](World& w) {
        GameObject& p = w.create("P");
        p.addComponent<Tracer>().tag = "P";
        w.create("C", p.ref()).addComponent<Tracer>().tag = "C";
    });
    trace.clear();
    t.world.destroy(t.world.find("/P"));
    EXPECT_TRUE(trace.empty()) << "nothing happens before the end of the frame";
    t.step();
    // Gives the index of the first match, or trace.size() when there is none.
    auto at = [&](const std::string& s) { return std::find(trace.begin(), trace.end(), s) - trace.begin(); };
    // Two updates, two onDisable and two onDestroy: destroying the parent takes its child along.
    // The checks below fix the order within each object, not between parent and child.
    ASSERT_EQ(trace.size(), 6u);  // two updates, then the teardown
    EXPECT_LT(at("P.update"), at("P.onDisable"));
    EXPECT_LT(at("P.onDisable"), at("P.onDestroy"));
    EXPECT_LT(at("C.onDisable"), at("C.onDestroy"));
    EXPECT_FALSE(t.world.find("/P"));
}

} // namespace
