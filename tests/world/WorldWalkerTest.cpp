/*
 * Checks a script that walks an object through a list of points and then switches off both the
 * object and its start point. open() builds the scene and runs the first frame; the tests step on
 * from there and read position, yaw, count and active flags. An empty list or a missing point ends
 * the walk early.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/TestWorld.h"
#include "world/passengerpath.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

struct WorldWalkerTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;
    // A walker at the origin, speed 2 units/s, arrival radius 0.1, with points at
    // (0,0,1) facing yaw 90 and (0,0,3) facing yaw 180; `points` of them are used.
    void open(int points, bool destroyFirst = false) {
        t = std::make_unique<TestWorld>([points, destroyFirst](World& w) {
            GameObject& a = w.create("A");
            a.setPosition({0, 0, 1});
            a.setEulerAngles({0, 90, 0});
            GameObject& b = w.create("B");
            b.setPosition({0, 0, 3});
            b.setEulerAngles({0, 180, 0});
            w.create("StartPoint");
            auto& p = w.create("Walker").addComponent<passengerpath>();
            p.walingSpeed = 2;
            p.rotationSpeed = 100;
            p.Distance = 0.1f;
            p.start_point = w.find("/StartPoint");
            if (points > 0) p.Way.push_back(a.ref());
            if (points > 1) p.Way.push_back(b.ref());
            // Destroyed after it was added, so the list keeps its entry but the object behind it
            // is gone.
            if (destroyFirst) w.destroy(a.ref());
        });
    }
    GameObject& walker() { return *t->world.find("/Walker"); }
    passengerpath& path() { return *walker().getComponent<passengerpath>(); }
};

TEST_F(WorldWalkerTest, EmptyWayDeactivatesInTheFirstFrame) {
    open(0);
    EXPECT_FALSE(walker().activeSelf());
    // With no walk done, the start point stays visible.
    EXPECT_TRUE(t->world.find("/StartPoint")->activeSelf());
}

TEST_F(WorldWalkerTest, MissingPointDeactivates) {
    open(2, true);
    t->step();
    EXPECT_FALSE(walker().activeSelf());
}

TEST_F(WorldWalkerTest, WalksEachPointAtItsSpeedThenHidesTheStartPoint) {
    open(2);
    // One frame so far: at most 2 * 0.02 along the way.
    EXPECT_NEAR(walker().position().z, 0.04f, 1e-4f);
    EXPECT_EQ(path().count, 0);
    // 100 * 0.02 is 2, held to 1, so one frame completes the turn. The yaw is the point's own 90,
    // not the walking direction.
    EXPECT_NEAR(walker().eulerAngles().y, 90.0f, 0.01f) << "turn fraction clamped to the whole turn";
    t->run(0.5);
    EXPECT_EQ(path().count, 1) << "within the radius of the first point";
    EXPECT_TRUE(walker().activeSelf());
    // At 2 units/s the walker comes within 0.1 of z = 3 after about 1.45 s, so this run ends the
    // walk.
    t->run(1.5);
    EXPECT_NEAR(walker().eulerAngles().y, 180.0f, 0.01f);
    EXPECT_LE(walker().position().z, 3.0f + 1e-4f) << "never past a point";
    EXPECT_FALSE(walker().activeSelf());
    EXPECT_FALSE(t->world.find("/StartPoint")->activeSelf());
    // The index stays on the last point instead of running past the list.
    EXPECT_EQ(path().count, 1);
}

TEST_F(WorldWalkerTest, SwitchedOnAgainWithResetCountWalksAgain) {
    open(1);
    t->run(1.0);
    ASSERT_FALSE(walker().activeSelf());
    // Back outside the 0.1 radius of the point at z = 1; left where it stopped, the walker would
    // have arrived already.
    walker().setPosition({0, 0, 0});
    path().count = 0;
    walker().setActive(true);
    t->step();
    EXPECT_TRUE(walker().activeSelf());
    EXPECT_GT(walker().position().z, 0.0f);
}

} // namespace
