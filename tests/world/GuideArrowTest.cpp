/*
 * Checks where a guide arrow stands and which way it turns as a coach is moved about a small flat
 * world. The arrow is given either a list of targets to visit in order or the marked bays to
 * choose from. Each test builds its world with make(), moves the coach or takes a goal away,
 * steps, and reads the pointer's yaw, where 0 is +z and 90 is +x.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Minimap.h"
#include "platform/TestWorld.h"
#include "world/GuideArrow.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// A coach at the origin facing +z; stops A (ahead) and B (east); two marked bays, one
// hidden; and the arrow over the coach.
void scene(World& w, bool markers) {
    GameObject& coach = w.create("Coach");
    w.create("A").setPosition({0, 0, 100});
    w.create("B").setPosition({100, 0, 100});
    GameObject& near = w.create("NearBay");
    near.setPosition({-60, 0, 0});
    near.addComponent<MinimapMarker>();
    GameObject& far = w.create("FarBay");
    far.setPosition({0, 0, -200});
    far.addComponent<MinimapMarker>();
    GameObject& hidden = w.create("HiddenBay");
    hidden.setPosition({5, 0, 5});
    hidden.addComponent<MinimapMarker>();
    // This bay is about 7 m from the coach, so it would win over the near bay at 60 m if hidden
    // markers counted.
    hidden.setActive(false);
    GameObject& g = w.create("Guide");
    auto& a = g.addComponent<GuideArrow>();
    a.vehicles.push_back(coach.ref());
    if (!markers) {
        a.targets.push_back(w.find("/A"));
        a.targets.push_back(w.find("/B"));
    }
    a.markers = markers;
    a.pointer = w.create("Pointer", g.ref()).ref();
    a.height = 4;
    a.ahead = 3;
    a.reach = 12;
}

// t is null until make() is called, so each test has to begin with it.
struct GuideArrowTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;
    void make(bool markers) { t = std::make_unique<TestWorld>([markers](World& w) { scene(w, markers); }); }
    GameObject& pointer() { return *t->world.find("/Guide/Pointer"); }
    float yaw() { return pointer().eulerAngles().y; }
    void coachAt(Vec3 p) {
        t->world.find("/Coach")->setPosition(p);
        t->step();
    }
};

TEST_F(GuideArrowTest, PointsAtEachTargetInTurnOverTheCoach) {
    make(false);
    EXPECT_TRUE(pointer().activeSelf());
    EXPECT_NEAR(yaw(), 0, 0.5) << "A is straight ahead";
    Vec3 p = pointer().position();
    EXPECT_NEAR(p.y, 4, 1e-3);
    EXPECT_NEAR(p.z, 3, 1e-3) << "ahead of the coach's centre";
    // The coach is 10 m from A, within the reach of 12. The arrow stands at z = 93, so B lies 100
    // east and 7 north of it: atan2(100, 7) is 86 degrees.
    coachAt({0, 0, 90});  // reached A: on to B, to the east
    EXPECT_NEAR(yaw(), 86.0, 0.5) << "seen from the arrow, 3 m ahead";
    coachAt({0, 0, 0});  // back from A: A stays done
    EXPECT_NEAR(yaw(), 45.9, 0.5);
    t->world.find("/B")->setActive(false);
    t->step();
    EXPECT_FALSE(pointer().activeSelf()) << "nowhere left to go";
}

TEST_F(GuideArrowTest, WithMarkersPointsAtTheNearestShownStop) {
    make(true);
    EXPECT_NEAR(yaw(), 267.1, 0.5) << "the near bay, west; the hidden one is not counted";
    // Removing the marker alone is enough to drop the stop; the bay object stays in the world.
    t->world.destroy(t->world.find("/NearBay")->getComponent<MinimapMarker>());  // a used stop
    t->step();
    t->step();
    EXPECT_NEAR(yaw(), 180, 0.5) << "the far bay, behind";
}

} // namespace
