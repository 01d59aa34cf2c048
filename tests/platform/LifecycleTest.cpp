#include <gtest/gtest.h>

#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

std::vector<std::string>* gTrace = nullptr;

class Tracer : public Script {
public:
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

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> trace;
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
        late.setActive(false);
    });
    EXPECT_TRUE(trace.empty());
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
    Ref<Tracer> tr = a->getComponent<Tracer>();
    t.world.destroy(a);
    EXPECT_TRUE(a) << "still there until the end of the frame";
    t.step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(tr);
    EXPECT_EQ(trace.back(), "A.onDestroy");
}

} // namespace
