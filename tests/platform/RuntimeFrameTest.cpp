/*
 * Checks how a world turns real frame lengths into scaled and unscaled time, fixed steps, waits
 * and delayed calls, and that two worlds can be destroyed oldest first. Most tests build a
 * TestWorld from a one-object scene, step it and read the counters of its script. Counters are
 * compared with values taken before stepping, so whatever ran earlier does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

class FrmCounter : public Script {
public:
    int fixed = 0, updates = 0, calls = 0;
    bool waited = false, nextFrame = false;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++updates; }
    void Call() { ++calls; }
    Routine wait(float s) {
        co_await waitSeconds(s);
        waited = true;
    }
    Routine next() {
        co_await waitNextFrame();
        nextFrame = true;
    }
    // The string given here is the one invoke looks up.
    static void describe(ClassBuilder<FrmCounter>& c) { c.op("Call", &FrmCounter::Call); }
};
CW_REGISTER(FrmCounter);

FrmCounter& counter(TestWorld& t) { return *t.world.find("/C")->getComponent<FrmCounter>(); }
void scene(World& w) { w.create("C").addComponent<FrmCounter>(); }

TEST(RuntimeFrameTest, FrameDeltaIsRealTimesScaleWithRealTimeCappedAndBadInputIgnored) {
    struct Case {
        double real;
        float scale;
        float delta, unscaled;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // A 1 s frame is cut to 1/3 s in both clocks; a negative, NaN or infinite one counts as 0.
    const Case cases[] = {{0.02, 1, 0.02f, 0.02f},        {0.02, 0.5f, 0.01f, 0.02f}, {0.02, 0, 0, 0.02f},
                          {1.0, 1, 1.0f / 3, 1.0f / 3},   {-1, 1, 0, 0},              {nan, 1, 0, 0},
                          {inf, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "real " << c.real << " scale " << c.scale);
        TestWorld t(scene);
        t.world.time().timeScale = c.scale;
        double before = t.world.time().time;
        t.step(c.real);
        EXPECT_FLOAT_EQ(t.world.time().deltaTime, c.delta);
        EXPECT_FLOAT_EQ(t.world.time().unscaledDeltaTime, c.unscaled);
        EXPECT_NEAR(t.world.time().time - before, c.delta, 1e-6);
        // A single NaN or infinity added to the running total would stay in it for good.
        EXPECT_TRUE(std::isfinite(t.world.time().unscaledTime));
    }
}

TEST(RuntimeFrameTest, FixedStepsFollowScaledTimeInStepsOfTwoHundredths) {
    struct Case {
        double frame;
        float scale;
        int frames, fixedSteps;
    };
    // The first four cases cover 1 s of scaled time, so 50 steps of 0.02 s: 20 frames of 0.05 s
    // average 2.5 steps each.
    const Case cases[] = {{0.02, 1, 50, 50}, {0.05, 1, 20, 50}, {0.01, 1, 100, 50}, {0.02, 0.5f, 100, 50}, {0.02, 0, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.scale);
        TestWorld t(scene);
        t.world.time().timeScale = c.scale;
        int before = counter(t).fixed;
        for (int i = 0; i < c.frames; ++i) t.step(c.frame);
        // Rounding in the sums may push one step across the last frame.
        EXPECT_NEAR(counter(t).fixed - before, c.fixedSteps, 1);
        EXPECT_FLOAT_EQ(t.world.time().fixedDeltaTime, 0.02f * c.scale);
    }
}

TEST(RuntimeFrameTest, TimeScaleZeroFreezesWaitsCallsAndFixedStepsButFramesGoOn) {
    TestWorld t(scene);
    FrmCounter& c = counter(t);
    t.world.time().timeScale = 0;
    c.startRoutine(c.wait(0.1f));
    c.startRoutine(c.next());
    c.invoke("Call", 0.1f);
    int fixed = c.fixed, updates = c.updates;
    t.run(2.0);
    EXPECT_FALSE(c.waited);
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(c.fixed, fixed);
    EXPECT_EQ(c.updates, updates + 100);
    EXPECT_TRUE(c.nextFrame);
    EXPECT_EQ(t.world.time().deltaTime, 0.0f);
    t.world.time().timeScale = 1;
    // Ten frames of 0.02 s, where the 0.1 s wait and call need five: both were held, not dropped.
    t.run(0.2);
    EXPECT_TRUE(c.waited);
    EXPECT_EQ(c.calls, 1);
}

TEST(RuntimeFrameTest, WorldsMayBeDestroyedInAnyOrder) {
    // On the heap so that the older world can go first; locals would be destroyed in reverse
    // order.
    auto first = std::make_unique<TestWorld>(scene);
    auto second = std::make_unique<TestWorld>(scene);
    ObjectRef c = second->world.find("/C");
    ASSERT_TRUE(c);
    first.reset();
    EXPECT_EQ(World::current(), &second->world);
    EXPECT_TRUE(c) << "the live world's handles still resolve";
    second.reset();
    EXPECT_EQ(World::current(), nullptr);
    EXPECT_FALSE(c);
}

} // namespace
