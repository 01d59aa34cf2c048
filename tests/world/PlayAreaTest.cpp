/*
 * Checks that a coach which leaves a level's area, or falls below its floor, is put back on the
 * road and a message is shown for a while. One small level is built afresh for each test. The
 * tests set the coach's place in the level's own coordinates, step the world once so the area can
 * react, and then read the coach, the message and the count of set-backs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "world/PlayArea.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// A level root moved east, its area 100 x 100 round (0, 50), a road up the middle that
// bends east at z = 60, and a coach standing at its start.
void level(World& w) {
    GameObject& root = w.create("Level");
    // The offset makes local and world positions differ by 1000 in x, so mixing them up would fail
    // the position checks.
    root.setPosition({1000, 0, 0});
    GameObject& coach = w.create("Coach", root.ref());
    coach.setLocalPosition({0, 0, 5});
    coach.addComponent<Rigidbody>();
    auto& a = w.create("PlayArea", root.ref()).addComponent<PlayArea>();
    a.vehicles.resize(2);
    a.vehicles[0] = w.create("NotChosen", root.ref()).ref();
    // The first vehicle is switched off, so the area has to find the coach as the second entry.
    a.vehicles[0]->setActive(false);
    a.vehicles[1] = coach.ref();
    a.center = {0, 0, 50};
    a.size = {100, 0, 100};
    a.floor = -3;
    a.road.resize(3);
    a.road[0] = {0, 0, 0};
    a.road[1] = {0, 0, 60};
    a.road[2] = {40, 0, 60};
    // The cases below take a coach 5 to the side of the middle line as on the road and one 8 to
    // the side as off it.
    a.roadWidth = 12;
    a.message = w.create("Message", root.ref()).ref();
    a.message->setActive(false);
    a.messageSeconds = 3;
}

struct PlayAreaTest : ::testing::Test {
    TestWorld t{level};
    GameObject& coach() { return *t.world.find("/Level/Coach"); }
    PlayArea& area() { return *t.world.find("/Level/PlayArea")->getComponent<PlayArea>(); }
    bool messageShown() { return t.world.find("/Level/Message")->activeSelf(); }
    void place(Vec3 local) {
        coach().setLocalPosition(local);
        t.step();
    }
    float yaw() { return coach().eulerAngles().y; }
};

TEST_F(PlayAreaTest, InsideTheAreaNothingHappens) {
    // The places lie close to the borders at x = -50 and 50 and z = 0 and 100; the last is also
    // below ground level but above the floor at -3.
    for (Vec3 p : {Vec3{0, 0, 20}, Vec3{-45, 0, 90}, Vec3{45, -2, 2}}) place(p);
    EXPECT_EQ(area().setBacks, 0);
    EXPECT_FALSE(messageShown());
    EXPECT_FLOAT_EQ(coach().localPosition().x, 45);
}

// Wherever the coach leaves, it comes back to where it was last on the road, facing along it.
TEST_F(PlayAreaTest, LeavingOrFallingSetsBackWhereLastOnTheRoad) {
    // The cases share one world, so the count goes up by one with each. The expected place is the
    // nearest point of the road's middle line: (20, 64) gives (20, 60) on the stretch that runs
    // east, hence yaw 90. The third case leaves only by height, as -3.5 is under the floor.
    struct Case {
        const char* what;
        Vec3 lastOnRoad, offRoad, out;
        Vec3 expected;
        float expectedYaw;
    } cases[] = {
        {"out the west side", {3, 0, 30}, {-8, 0, 34}, {-60, 0, 30}, {0, 0.3f, 30}, 0},
        {"out the north end past the bend", {20, 0, 64}, {24, 0, 80}, {20, 0, 101}, {20, 0.3f, 60}, 90},
        {"off the edge, falling", {-5, 0, 10}, {-20, 0, 12}, {-20, -3.5f, 12}, {0, 0.3f, 10}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.lastOnRoad);
        place(c.offRoad);  // off the road but in the area: not remembered
        // Had the off-road place been remembered, the first case would come back to z = 34 instead
        // of 30.
        place(c.out);
        EXPECT_EQ(area().setBacks, ++n);
        Vec3 p = coach().localPosition();
        EXPECT_NEAR(p.x, c.expected.x, 0.01);
        EXPECT_NEAR(p.y, c.expected.y, 0.01);
        EXPECT_NEAR(p.z, c.expected.z, 0.01);
        EXPECT_NEAR(yaw(), c.expectedYaw, 0.1);
        EXPECT_TRUE(messageShown());
        char line[80];
        // The logged place is local to the level, without the root's 1000.
        std::snprintf(line, sizeof line, "PlayArea: Coach set back on the road at (%.1f, %.1f)",
                      static_cast<double>(c.expected.x), static_cast<double>(c.expected.z));
        EXPECT_TRUE(t.logged(line)) << line;
    }
}

TEST_F(PlayAreaTest, TheSetBackStopsTheCoachAndTheMessageGoesAfterItsTime) {
    Ref<Rigidbody> body = coach().getComponent<Rigidbody>();
    body->velocity = {30, 0, 0};
    body->angularVelocity = {0, 1, 0};
    place({80, 0, 50});
    EXPECT_EQ(body->velocity, Vec3{});
    EXPECT_EQ(body->angularVelocity, Vec3{});
    // The message lasts 3 s, so it is looked at shortly before and shortly after that.
    t.run(2.8);
    EXPECT_TRUE(messageShown());
    t.run(0.4);
    EXPECT_FALSE(messageShown());
}

TEST_F(PlayAreaTest, AHeldCoachOrNoneShownIsLeftAlone) {
    coach().getComponent<Rigidbody>()->isKinematic = true;  // a stop snapped it somewhere
    place({200, 0, 50});
    EXPECT_EQ(area().setBacks, 0);
    coach().getComponent<Rigidbody>()->isKinematic = false;
    // Switched off before the next step, so no frame runs with a free, shown coach out at x = 200.
    coach().setActive(false);
    place({200, 0, 50});
    EXPECT_EQ(area().setBacks, 0);
    EXPECT_FLOAT_EQ(coach().localPosition().x, 200);
}

TEST_F(PlayAreaTest, ACoachFirstSeenOutsideGoesToTheNearestRoadPoint) {
    // Never on the road while watched: it goes to the road where it stood when first seen.
    t.world.find("/Level/PlayArea")->setActive(false);
    // This place is 2 m from the stretch along z = 60, whose nearest point is (30, 60). The area
    // must be on again for one step here, before the coach is moved out past z = 100.
    coach().setLocalPosition({30, 0, 58});
    t.step();
    t.world.find("/Level/PlayArea")->setActive(true);
    t.step();
    place({30, 0, 120});
    EXPECT_EQ(area().setBacks, 1);
    EXPECT_NEAR(coach().localPosition().x, 30, 0.01);
    EXPECT_NEAR(coach().localPosition().z, 60, 0.01);
}

} // namespace
