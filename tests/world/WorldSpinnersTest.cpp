/*
 * Checks scripts that turn objects or the camera, and one that swaps terrain textures, by running
 * short simulated worlds and comparing rotations, positions and fields with worked-out values.
 * Building a TestWorld already runs one 0.02 s frame, so expected turns have to include it. Some
 * scripts turn by elapsed time and others by an amount per frame, which decides how the expected
 * value is computed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/TestWorld.h"
#include "world/CameraRotate.h"
#include "world/ROTATIONz.h"
#include "world/Rotation.h"
#include "world/Rotator.h"
#include "world/Rttotez.h"
#include "world/rotationjhula.h"
#include "world/terrain.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Degrees between two rotations, so tests don't depend on Euler wrapping.
float off(Quat a, Quat b) { return angleBetween(a, b); }

TEST(WorldSpinnersTest, EachSpinnerTurnsItsAxisAtItsRate) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        Vec3 rate;  // local Euler degrees per second
    };
    // Returns a function that adds a Rotation with these switches. They are captured by value
    // because the inner function outlives the call.
    auto rotation = [](bool x, bool y, bool z) {
        return [x, y, z](GameObject& o) {
            auto& r = o.addComponent<Rotation>();
            r.x = x, r.y = y, r.z = z, r.angle = 40;
        };
    };
    // With several switches on, a single axis turns: x wins over y, and y over z.
    const Case cases[] = {
        {"Rotation x first", rotation(true, true, true), {40, 0, 0}},
        {"Rotation y before z", rotation(false, true, true), {0, 40, 0}},
        {"Rotation z", rotation(false, false, true), {0, 0, 40}},
        {"Rotation none", rotation(false, false, false), {0, 0, 0}},
        {"rotationjhula", [](GameObject& o) { o.addComponent<rotationjhula>(); }, {0, 0, 100}},
        {"ROTATIONz", [](GameObject& o) { o.addComponent<ROTATIONz>(); }, {0, 0, 360}},
        {"Rttotez", [](GameObject& o) { o.addComponent<Rttotez>(); }, {0, 0, 360}},
    };
    for (const Case& c : cases) {
        TestWorld t([&c](World& w) {
            GameObject& o = w.create("Spinner");
            // The yaw of 45 tells local from world axes: a spin about the world's x or z would end
            // in another rotation.
            o.setEulerAngles({0, 45, 0});
            c.add(o);
        });
        t.run(0.2);
        // At 360 degrees a second, leaving out the construction frame would be 7.2 degrees off,
        // far over the 0.05 allowed.
        const float turned = static_cast<float>(t.world.time().time);  // every frame so far turned it
        // The turn is multiplied on the right, so it acts in the object's own axes.
        const Quat want = Quat::euler({0, 45, 0}) * Quat::euler(c.rate * turned);
        EXPECT_LT(off(t.world.find("/Spinner")->rotation(), want), 0.05f) << c.name;
    }
}

TEST(WorldSpinnersTest, RotatorAddsCurveTimesSpeedEachFrameAndLevelsTheObject) {
    TestWorld t([](World& w) {
        GameObject& o = w.create("Sign");
        o.setEulerAngles({20, 10, 5});
        auto& r = o.addComponent<Rotator>();
        r.curve.push_back({0.0f, 1.0f});
        r.curve.push_back({1.0f, 3.0f});
        r.speed = 2;
    });
    auto& r = *t.world.find("/Sign")->getComponent<Rotator>();
    // First frame: time 0.02, curve 1.04, turn 2.08.
    EXPECT_NEAR(r.time, 0.02f, 1e-5f);
    Vec3 e = t.world.find("/Sign")->eulerAngles();
    EXPECT_NEAR(e.y, 10 + 2.08f, 0.01f);
    // Compared with a rotation built from yaw alone, so the starting pitch of 20 and roll of 5
    // must be gone.
    EXPECT_NEAR(off(t.world.find("/Sign")->rotation(), Quat::euler({0, e.y, 0})), 0.0f, 0.01f) << "pitch and roll 0";
    t.run(2.0);
    // Past the last key the curve holds 3: 6 degrees a frame.
    const float before = t.world.find("/Sign")->eulerAngles().y;
    t.step();
    // The yaw may cross 360 in this step: from 357 to 3 the plain difference is -354, which wraps
    // to 6.
    EXPECT_NEAR(wrapDegrees(t.world.find("/Sign")->eulerAngles().y - before), 6.0f, 0.01f);
}

struct WorldCameraTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;
    void SetUp() override {
        t = std::make_unique<TestWorld>([](World& w) {
            w.create("Root").setPosition({0, 0, 0});
            GameObject& cam = w.create("Cam");
            cam.setTag("MainCamera");
            cam.setPosition({0, 2, -10});
            cam.addComponent<Camera>().fieldOfView = 40;
            cam.addComponent<CameraRotate>().vehicleRoot = w.find("/Root");
        });
    }
    CameraRotate& rig() { return *t->world.find("/Cam")->getComponent<CameraRotate>(); }
    Camera& cam() { return *t->world.find("/Cam")->getComponent<Camera>(); }
    // Replaces the touch list with one touch that stays until the next call, so a single call
    // drives a whole run().
    void touch(TouchPhase phase, float dx) {
        Touch tc;
        tc.phase = phase;
        tc.deltaPosition = {dx, 0, 0};
        t->rec.input.touches = {tc};
    }
};

TEST_F(WorldCameraTest, IdleTurnApproachesATenthOfADegreePerFrameAndOrbits) {
    t->run(10);
    EXPECT_NEAR(rig().x, 0.1f, 1e-3f);
    const Vec3 p = t->world.find("/Cam")->position();
    EXPECT_NEAR(Vec3(p.x, 0, p.z).length(), 10.0f, 1e-2f) << "keeps its distance from the root";
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    // 500 frames at about 0.1 degrees come to roughly 50, short of the half turn that would bring
    // x back to 0.
    EXPECT_GT(std::abs(p.x), 0.5f) << "has moved round";
    EXPECT_NEAR(cam().fieldOfView, 60.0f, 0.1f) << "eased back to 60";
}

TEST_F(WorldCameraTest, DragTurnsUpToTenDegreesPerFrameAndClampsTheFieldOfView) {
    touch(TouchPhase::Moved, 50);  // clamped to 2
    t->step();
    // The camera was built at 40, so 50 or more after this frame shows the lower limit at work.
    EXPECT_GE(cam().fieldOfView, 50.0f);
    t->run(10);
    EXPECT_NEAR(rig().x, 10.0f, 1e-2f);
    touch(TouchPhase::Moved, -50);
    // The turn approaches its new value over several frames, so it gets time to settle from 10 to
    // -10.
    t->run(10);
    EXPECT_NEAR(rig().x, -10.0f, 1e-2f);
}

TEST_F(WorldCameraTest, HeldStillTouchKeepsTheTurnAndTheFieldOfView) {
    touch(TouchPhase::Moved, 1);
    t->run(1);
    const float turn = rig().x;
    const float fov = cam().fieldOfView;
    const Vec3 before = t->world.find("/Cam")->position();
    touch(TouchPhase::Stationary, 0);
    t->run(0.5);
    // Exact equality, because a still finger must neither ease the turn towards the idle 0.1 nor
    // move the view towards 60.
    EXPECT_FLOAT_EQ(rig().x, turn);
    EXPECT_FLOAT_EQ(cam().fieldOfView, fov);
    EXPECT_GT(distance(t->world.find("/Cam")->position(), before), 0.1f) << "still orbiting";
}

TEST(WorldTerrainTest, EachLayerGetsItsTexture) {
    TestWorld t([](World& w) {
        auto& tr = w.create("Terrain").addComponent<terrain>();
        tr.terrainLayers.push_back({"grass", {"grass_summer"}});
        tr.terrainLayers.push_back({"road", {"road_dry"}});
        tr.textures.push_back({"snow"});
        tr.textures.push_back({"ice"});
        // There are more textures than layers, so this one has no layer to go to.
        tr.textures.push_back({"unused"});
    });
    auto& tr = *t.world.find("/Terrain")->getComponent<terrain>();
    EXPECT_EQ(tr.terrainLayers[0].diffuseTexture.name, "snow");
    EXPECT_EQ(tr.terrainLayers[1].diffuseTexture.name, "ice");
}

} // namespace
