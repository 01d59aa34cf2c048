/*
 * Drives vehicles in a headless world with Bullet physics and checks where they end up, how fast
 * they go and what direction they report. Each test builds its scene through DriveWorld, usually
 * with the shared ground and vehicle helpers, then alternates between setting the recorded input
 * and running frames. The input stays as set until it is changed, so the order of drive and run
 * calls is part of what is tested, above all where a held pedal must differ from a fresh press.
 * Most checks use ranges, because the motion comes from a simulation. The last test checks the
 * chase camera against the vehicle it follows.
 */
#include <gtest/gtest.h>

#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Frames of 0.02 s: one fixed step each.
struct DriveWorld : TestWorld {
    // The base is built without a scene, so physics can be set before anything loads. The scene is
    // then loaded here, and the one step makes it live before the test touches it.
    explicit DriveWorld(std::function<void(World&)> build) {
        world.setPhysics(makeBulletPhysics());
        world.scenes().registerScene("Drive", std::move(build));
        world.scenes().load("Drive");
        step();
    }
    // Dereferences the result at once, so the path must name an existing object.
    GameObject& at(const std::string& path) { return *world.find(path).get(); }
    VehicleController& car(const std::string& path = "/Bus") { return *at(path).getComponent<VehicleController>().get(); }
    // Sets all three inputs each time: drive(1) also lets go of the brake and centres the
    // steering, and drive(0) releases everything.
    void drive(float throttle, float steer = 0, float brake = 0) {
        rec.input.throttle = throttle;
        rec.input.steer = steer;
        rec.input.brake = brake;
    }
};

// The box is 1 high and centred at y = -0.5, which puts its top at y = 0. The height checks rely
// on this.
void ground(World& w) {
    GameObject& g = w.create("Ground");
    g.setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().size = {1000, 1, 1000};
}

// The collider is 2 high with its centre raised by 1, so its underside is at the object's origin
// and a vehicle at rest on the ground has y near 0. The engine is already running when it is
// returned, and the default tag makes it the player's vehicle.
GameObject& vehicle(World& w, const std::string& name, Vec3 at = {}, const std::string& tag = "PlayerCar") {
    GameObject& b = w.create(name);
    b.setTag(tag);
    b.setPosition(at);
    b.addComponent<Rigidbody>().drag = 0.01f;
    BoxCollider& c = b.addComponent<BoxCollider>();
    c.size = {2, 2, 4};
    c.center = {0, 1, 0};
    b.addComponent<VehicleController>().startEngine();
    return b;
}

TEST(VehicleTest, EngineMustRunToDrive) {
    DriveWorld t([](World& w) {
        ground(w);
        vehicle(w, "Bus").getComponent<VehicleController>()->killEngine();
    });
    t.drive(1);
    t.run(1);
    EXPECT_NEAR(t.at("/Bus").position().z, 0, 1e-3);
    EXPECT_LT(t.car().speed, 0.1f);

    t.car().startEngine();
    t.run(1);
    float z0 = t.at("/Bus").position().z;
    ASSERT_GT(z0, 1) << "forward is +z";
    t.step();
    float perStep = t.at("/Bus").position().z - z0;
    // Checks speed against the distance covered in one frame: 0.1 m in 0.02 s is 5 m/s, and times
    // 3.6 that is 18 km/h.
    EXPECT_NEAR(t.car().speed, perStep / 0.02f * 3.6f, 1.0f) << "speed is km/h";
    EXPECT_NEAR(t.at("/Bus").position().x, 0, 1e-3);
    EXPECT_NEAR(t.at("/Bus").position().y, 0, 0.05) << "on the ground";
}

TEST(VehicleTest, NoDrivingInTheAirThenItLandsAndDrives) {
    DriveWorld t([](World& w) {
        ground(w);
        vehicle(w, "Bus", {0, 5, 0});
    });
    // The throttle is held from the start, through the fall and after the landing, so the missing
    // forward movement at first is due to having no ground contact.
    t.drive(1);
    t.run(0.5);
    EXPECT_NEAR(t.at("/Bus").position().z, 0, 1e-3);
    EXPECT_LT(t.at("/Bus").position().y, 4) << "falling";
    t.run(1.5);
    EXPECT_NEAR(t.at("/Bus").position().y, 0, 0.05) << "landed";
    EXPECT_GT(t.at("/Bus").position().z, 1);
}

TEST(VehicleTest, SpeedIsHeldAtMaxspeed) {
    DriveWorld t([](World& w) {
        ground(w);
        vehicle(w, "Bus").getComponent<VehicleController>()->maxspeed = 40;
    });
    t.drive(1);
    // Long enough to get up to the limit and stay there; the range lets the speed swing a little
    // around 40.
    t.run(10);
    EXPECT_GT(t.car().speed, 38);
    EXPECT_LT(t.car().speed, 41);
}

TEST(VehicleTest, BrakeHeldToAStopHoldsAndOnlyAFreshPressReverses) {
    DriveWorld t([](World& w) {
        ground(w);
        vehicle(w, "Bus");
        // The gear display sits on an object of its own and counts differently from the vehicle: 0
        // is forward where the vehicle says 1, and both use -1 for reverse.
        w.create("Dashboard").addComponent<GearButton>();
    });
    GearButton& gear = *t.at("/Dashboard").getComponent<GearButton>().get();
    auto z = [&] { return t.at("/Bus").position().z; };
    t.drive(1);
    t.run(2);
    EXPECT_EQ(gear.direction, 0);
    ASSERT_GT(t.car().speed, 20);

    // One unbroken press: the first 1.5 s bring the bus to a stop, the next 2 s must neither move
    // it nor change its direction.
    t.drive(0, 0, 1);
    t.run(1.5);
    float stoppedAt = z();
    t.run(2);
    EXPECT_EQ(t.car().direction, 1) << "the press that stopped it only holds it";
    EXPECT_EQ(gear.direction, 0);
    EXPECT_NEAR(z(), stoppedAt, 0.05);

    // One frame with nothing pressed is what turns the next brake press into a fresh one; without
    // the step the release would never be seen.
    t.drive(0);
    t.step();
    t.drive(0, 0, 1);
    t.run(1.5);
    EXPECT_EQ(t.car().direction, -1) << "let go and pressed again: reverse";
    EXPECT_EQ(gear.direction, -1);
    EXPECT_LT(z(), stoppedAt - 1);

    // The same in reverse: the throttle stops it, then a fresh press drives forward.
    t.drive(1);
    // The held throttle first stops the backward roll, and during the extra second it must only
    // hold the bus in place.
    t.run(2);
    float backAt = z();
    t.run(1);
    EXPECT_EQ(t.car().direction, -1);
    EXPECT_NEAR(z(), backAt, 0.05);
    t.drive(0);
    t.step();
    t.drive(1);
    t.run(2);
    EXPECT_EQ(t.car().direction, 1);
    EXPECT_EQ(gear.direction, 0);
    EXPECT_GT(t.at("/Bus").getComponent<Rigidbody>()->velocity.z, 2) << "forward again";
}

// A loaded coach at 40 km/h, then the brake held or nothing pressed.
struct Stopping {
    float metres = 0, seconds = 0;
    bool stopped = false;
};
// Brings the coach to its limit of 40 km/h in 3 s, then measures distance and time from the moment
// the pedals change. brake is the pedal, 0 to 1 in the cases below, and brakeTorque the strength
// behind it.
Stopping stopFrom40(float brakeTorque, float brake) {
    DriveWorld t([&](World& w) {
        ground(w);
        GameObject& bus = vehicle(w, "Bus");
        bus.getComponent<Rigidbody>()->mass = 6000;
        VehicleController& car = *bus.getComponent<VehicleController>();
        car.maxspeed = 40;
        car.maxEngineTorque = 60000;
        car.brakeTorque = brakeTorque;
    });
    t.drive(1);
    t.run(3);
    EXPECT_NEAR(t.car().speed, 40, 1.5);
    t.drive(0, 0, brake);
    Stopping s;
    float from = t.at("/Bus").position().z;
    // Gives up after 3000 frames, 60 s, so a vehicle that never stops comes back with stopped
    // false instead of hanging the test.
    for (int i = 0; i < 60 * 50 && !s.stopped; ++i) {
        t.step();
        s.seconds += 0.02f;
        s.stopped = t.car().speed < 0.1f;
    }
    s.metres = t.at("/Bus").position().z - from;
    return s;
}

TEST(VehicleTest, BrakesStopACoachInAFewLengthsAndACoastingOneStopsToo) {
    struct Case {
        const char* name;
        float torque, brake;
        float least, most;  // metres
    };
    // 40 km/h is about 11.1 m/s, so stopping in 12 m means slowing by about 5 m/s² and in 6 m by
    // about 10. The last two cases share a range because zero torque and an untouched pedal both
    // leave the coach only rolling.
    for (const Case& c : {Case{"the coaches' brakes", 16000, 1, 6, 12},
                          Case{"weak brakes still stop it in a few lengths", 3000, 1, 10, 16},
                          Case{"half the pedal, farther", 3000, 0.5f, 18, 28},
                          Case{"brakes taken away: it only rolls", 0, 1, 60, 140},
                          Case{"coasting, nothing pressed", 16000, 0, 60, 140}}) {
        SCOPED_TRACE(c.name);
        Stopping s = stopFrom40(c.torque, c.brake);
        EXPECT_TRUE(s.stopped) << "after " << s.seconds << " s";
        EXPECT_GT(s.metres, c.least);
        EXPECT_LT(s.metres, c.most);
    }
}

TEST(VehicleTest, SteeringTurnsTowardsItsSideFasterWithSpeed) {
    DriveWorld t([](World& w) {
        ground(w);
        vehicle(w, "Bus");
    });
    t.drive(0, 1);
    t.run(1);
    EXPECT_NEAR(t.at("/Bus").eulerAngles().y, 0, 0.01) << "no turning at a standstill";

    t.drive(0.5f, 0);
    t.run(1);
    // The throttle is released while steering, so both turns are measured over the same 0.25 s and
    // differ mainly in speed.
    t.drive(0, 1);
    float yaw0 = t.at("/Bus").eulerAngles().y;
    t.run(0.25);
    float slowTurn = t.at("/Bus").eulerAngles().y - yaw0;
    EXPECT_GT(slowTurn, 1) << "steer right turns towards +x (yaw grows)";

    t.drive(0.5f, 0);
    t.run(1);  // about twice as fast now
    t.drive(0, 1);
    yaw0 = t.at("/Bus").eulerAngles().y;
    t.run(0.25);
    // About twice the speed should give about twice the turn; 1.6 leaves room for the simulation.
    // The difference is wrapped in case the yaw has passed a full circle.
    EXPECT_GT(wrapDegrees(t.at("/Bus").eulerAngles().y - yaw0), slowTurn * 1.6f);
    t.run(3);
    Vec3 up = t.at("/Bus").up();
    EXPECT_GT(up.y, 0.999f) << "stays upright";
    EXPECT_NEAR(t.at("/Bus").position().y, 0, 0.05);
}

TEST(VehicleTest, DrivingInputReachesOnlyThePlayersVehicle) {
    struct Case {
        const char* name;
        bool cameraOnTruck;
        bool canControl;
        bool busMoves, truckMoves;
    };
    // canControl is changed on the bus only. The truck is untagged and stands 10 m to the side, so
    // it can move only when a camera names it as playerCar, and that choice then outranks the
    // bus's tag.
    for (const Case& c : {Case{"tagged PlayerCar", false, true, true, false},
                          Case{"camera target wins", true, true, false, true},
                          Case{"no control", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        DriveWorld t([&](World& w) {
            ground(w);
            vehicle(w, "Bus").getComponent<VehicleController>()->canControl = c.canControl;
            GameObject& truck = vehicle(w, "Truck", {10, 0, 0}, "Untagged");
            if (c.cameraOnTruck) w.create("Camera").addComponent<ChaseCamera>().playerCar = truck.getComponent<VehicleController>();
        });
        t.drive(1);
        t.run(1);
        EXPECT_EQ(t.at("/Bus").position().z > 1, c.busMoves);
        EXPECT_EQ(t.at("/Truck").position().z > 1, c.truckMoves);
    }
}

TEST(VehicleTest, ScriptsDriveOtherVehiclesThroughTheirInputs) {
    DriveWorld t([](World& w) {
        ground(w);
        vehicle(w, "Truck", {}, "Untagged");
    });
    // Written once and never again: no camera or tag points at the truck, so the value must
    // survive a second of frames and keep driving it.
    t.car("/Truck").throttleInput = 1;
    t.run(1);
    EXPECT_GT(t.at("/Truck").position().z, 1);
    EXPECT_EQ(t.car("/Truck").throttleInput, 1) << "the world's input leaves it alone";
}

TEST(VehicleTest, ChaseCameraSitsBehindAndFlipsWhenReversing) {
    DriveWorld t([](World& w) {
        ground(w);
        GameObject& bus = vehicle(w, "Bus", {5, 0, 5});
        bus.setEulerAngles({0, 90, 0});  // facing +x
        ChaseCamera& cam = w.create("Camera").addComponent<ChaseCamera>();
        cam.playerCar = bus.getComponent<VehicleController>();
        cam.TPSDistance = 10;
        cam.TPSHeight = 3;
        cam.TPSOffset = {0, 1, 0};
    });
    GameObject& cam = t.at("/Camera");
    ChaseCamera& chase = *cam.getComponent<ChaseCamera>().get();
    // Measures relative to the bus, because it moves while reversing.
    auto expectAt = [&](Vec3 want, const char* what) {
        Vec3 bus = t.at("/Bus").position();
        Vec3 got = cam.position() - bus;
        EXPECT_NEAR(got.x, want.x, 0.05) << what;
        EXPECT_NEAR(got.y, want.y, 0.05) << what;
        EXPECT_NEAR(got.z, want.z, 0.05) << what;
    };
    t.step();
    // The bus faces +x, so behind it is -x. The height is 3 and not 4: TPSOffset moves the point
    // looked at, not the camera.
    expectAt({-10, 3, 0}, "behind and above; the offset is where it looks");
    EXPECT_GT(dot(cam.forward(), Vec3{1, 0, 0}), 0.9f) << "looking the vehicle's way";

    chase.orbit(90, 0);
    t.step();
    expectAt({0, 3, 10}, "orbited a quarter turn");
    chase.resetOrbit();
    t.step();
    expectAt({-10, 3, 0}, "orbit reset");
    EXPECT_EQ(chase.orbitResets(), 1);

    // With no speed to brake off first, this press counts as a fresh one and engages reverse
    // directly.
    t.drive(0, 0, 1);  // reverse from a standstill
    t.run(0.5);
    ASSERT_EQ(t.car().direction, -1);
    expectAt({10, 3, 0}, "auto-reverse: in front");
    chase.TPSAutoReverse = false;
    t.step();
    expectAt({-10, 3, 0}, "without auto-reverse: behind");
}

} // namespace
