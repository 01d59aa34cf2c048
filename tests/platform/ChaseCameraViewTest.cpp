// What the chase camera shows: the coach, whatever stands round it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

struct ViewWorld : TestWorld {
    explicit ViewWorld(std::function<void(World&)> build) {
        world.setPhysics(makeBulletPhysics());
        world.scenes().registerScene("View", std::move(build));
        world.scenes().load("View");
        step();
    }
    GameObject& at(const std::string& path) { return *world.find(path).get(); }
    ChaseCamera& chase() { return *at("/Camera").getComponent<ChaseCamera>().get(); }
    // The camera in the bus's frame.
    Vec3 eye() { return at("/Bus").inverseTransformPoint(at("/Camera").position()); }
};

// A bus 12 m long (hull 2.6 x 3.2 x 12, its origin at the wheels) facing +z, its camera 12 m behind.
void bus(World& w, Vec3 at = {0, 0, 0}) {
    GameObject& g = w.create("Ground");
    g.setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().size = {1000, 1, 1000};
    GameObject& b = w.create("Bus");
    b.setTag("PlayerCar");
    b.setPosition(at);
    b.addComponent<Rigidbody>();
    BoxCollider& hull = b.addComponent<BoxCollider>();
    hull.size = {2.6f, 3.2f, 12};
    hull.center = {0, 1.9f, 0};
    b.addComponent<VehicleController>();
    ChaseCamera& cam = w.create("Camera").addComponent<ChaseCamera>();
    cam.TPSDistance = 12;
    cam.TPSHeight = 4;
}

void wall(World& w, const char* name, Vec3 at, Vec3 size, bool trigger = false) {
    GameObject& o = w.create(name);
    o.setPosition(at);
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
}

TEST(ChaseCameraView, AWallBehindTheCoachPullsTheCameraInFrontOfIt) {
    struct Case {
        const char* what;
        bool trigger;
        float wallZ;
        float nearest, farthest;  // where the camera may stand, z in the bus's frame
    } cases[] = {
        {"open ground", false, -40, -12.01f, -11.99f},
        {"a wall 8 m behind", false, -8, -7.9f, -7.0f},
        {"a trigger volume 8 m behind is no wall", true, -8, -12.01f, -11.99f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewWorld t([&](World& w) {
            bus(w);
            wall(w, "Wall", {0, 3, c.wallZ - 0.5f}, {30, 6, 1}, c.trigger);
        });
        t.run(0.2);
        Vec3 e = t.eye();
        EXPECT_GE(e.z, c.nearest);
        EXPECT_LE(e.z, c.farthest);
        EXPECT_GT(e.y, 1.5f) << "still above the coach's roof line";
    }
}

TEST(ChaseCameraView, ALowWallCloseBehindLiftsTheCameraOverIt) {
    // A 2 m fence 1 m behind the tail: the line to the coach's middle passes over it, but
    // the tail would be hidden; the camera rises until it sees the tail, and stays behind.
    ViewWorld t([](World& w) {
        bus(w);
        wall(w, "Fence", {0, 1, -7.5f}, {30, 2, 1});
    });
    t.run(0.2);
    Vec3 e = t.eye();
    EXPECT_NEAR(e.z, -12, 0.01) << "not pulled in: the fence is below the line";
    EXPECT_GT(e.y, 5.0f) << "lifted over the fence";
    EXPECT_LT(e.y, 11.0f);
    EXPECT_LT(t.at("/Camera").forward().y, -0.2f) << "looking down at the coach";
}

TEST(ChaseCameraView, ACameraThatWouldSitInTheHullStandsPastItsNose) {
    // 4.78 m ahead at the wheels' height is inside a 12 m coach: it moves out past the nose
    // and looks at the point its offset names, far down the road.
    ViewWorld t([](World& w) { bus(w, {5, 0, 5}); });
    ChaseCamera& cam = t.chase();
    cam.TPSDistance = -4.78f;
    cam.TPSHeight = 0;
    cam.TPSOffset = {0, 0, 90};
    cam.TPSAutoReverse = false;
    t.run(0.1);
    Vec3 e = t.eye();
    EXPECT_GT(e.z, 6.0f) << "past the nose";
    EXPECT_LT(e.z, 7.5f);
    EXPECT_GT(e.y, 1.0f);
    Vec3 f = t.at("/Camera").forward();
    EXPECT_GT(f.z, 0.99f) << "looking down the road";
}

TEST(ChaseCameraView, TheDriversViewSitsAtTheSeatLookingAhead) {
    ViewWorld t([](World& w) { bus(w); });
    t.chase().cameraMode = static_cast<int>(ChaseCamera::Mode::FPS);
    t.run(0.1);
    Vec3 e = t.eye();
    EXPECT_LT(e.x, 0) << "the driver's side";
    EXPECT_GT(e.z, 3.0f) << "near the front";
    EXPECT_LT(e.z, 6.0f) << "inside, behind the windscreen";
    EXPECT_GT(e.y, 2.0f) << "at eye height";
    EXPECT_GT(t.at("/Camera").forward().z, 0.99f);
}

} // namespace
