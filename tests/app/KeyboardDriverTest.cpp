// The keyboard driver on tiny scenes: the game's coach on flat ground and a route. It may
// only hold keys (so the pedals are all or nothing and the wheel moves at the keys' rate),
// each press at least 0.1 s, and it answers what it saw a quarter of a second late.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/KeyboardDriver.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "DriverScene.h"

using namespace cw;
using cw::app::AutoOutcome;
using cw::app::KeyboardDriver;

namespace {

// Twenty frames a second, so a reaction of a quarter of a second spans five frames.
constexpr double kFrame = 0.05;

using drivertest::points;
using drivertest::scene;

// The driver is a member here and the world belongs to the base, so the driver is destroyed first,
// while its world still exists. The callbacks capture `this`, so a Fixture must stay where it was
// built.
struct Fixture : drivertest::DriverWorld {
    std::unique_ptr<KeyboardDriver> driver;
    // What reached the vehicle, frame by frame.
    float worstSteerStep = 0;
    // Starts true and can only fall to false: a single frame with a pedal between 0 and 1 settles
    // it for the whole run.
    bool pedalsAllOrNothing = true;

    explicit Fixture(const std::string& text) {
        // A static setting, so it outlives this fixture and stays in force for later tests in the
        // same process.
        VehicleSettings::controlScheme = ControlScheme::Buttons;
        ScenePrepared p = prepareSceneText(text, "fixture.json");
        std::string errors;
        for (const std::string& e : p.errors) errors += e + "\n";
        // A constructor cannot use gtest's fatal assertions, so a bad scene is noted here and
        // `driver` stays null. That is why each test asserts `f.driver` before it plays.
        EXPECT_TRUE(p.build) << errors;
        if (!p.build) return;
        world.setPhysics(makeBulletPhysics());
        world.scenes().registerScene("Fixture", p.build->build);
        world.scenes().load("Fixture");
        // Keeps the paths of pressed widgets and drops other player actions, so `presses` being
        // non-empty means that a button was clicked.
        rec.input.playerAction = [this](const std::string& action, const std::string& path, float) {
            if (action == "press") presses.push_back(path);
        };
        // The scene gets one frame before the driver is built on its world.
        step(kFrame);
        driver = std::make_unique<KeyboardDriver>(world, std::nullopt);
        driver->setNotes([this](const std::string& line) { notes.push_back(line); });
    }
    // The order in a frame is `each`, the driver's keys, the input check, then the step. `each`
    // therefore sees the world as the last step left it, and the keys chosen in the frame before.
    // Play ends early once the outcome is no longer Playing; otherwise 90 seconds come to about
    // 1800 frames.
    AutoOutcome play(double seconds, const std::function<void()>& each = {}) {
        AutoOutcome o = AutoOutcome::Playing;
        float steer = 0;
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && o == AutoOutcome::Playing; ++i) {
            if (each) each();
            driver->beforeFrame();
            const InputService& in = rec.input;
            pedalsAllOrNothing = pedalsAllOrNothing && (in.throttle == 0 || in.throttle == 1) &&
                                 (in.brake == 0 || in.brake == 1);
            // Compares the wheel with the frame before, since the keys limit its rate and not its
            // position. The first frame is measured from a centred wheel.
            worstSteerStep = std::max(worstSteerStep, std::fabs(in.steer - steer));
            steer = in.steer;
            step(kFrame);
            o = driver->outcome();
        }
        return o;
    }
};

// The most the wheel moves in a frame under the keys: letting go, the quickest way.
const float kKeySteerStep = static_cast<float>(kFrame) / DrivingControls::kKeyReturn + 1e-4f;

} // namespace

TEST(KeyboardDriverTest, TakesATurnAndStopsAtTheEndWithKeysAlone) {
    // North 50 m, a right-angle bend (radius 14), east to a stop 40 m on.
    std::vector<std::array<float, 3>> path = {{0, 0, 30}, {0, 46, 30}};
    for (int k = 0; k <= 6; ++k) {
        // The angle runs from pi to pi / 2 round the centre (14, 46): k = 0 gives (0, 46), where
        // the straight ends, and k = 6 gives (14, 60), where the eastward leg begins.
        float a = std::numbers::pi_v<float> * (1 - k / 12.0f);
        path.push_back({14 + 14 * std::cos(a), 46 + 14 * std::sin(a), 15});
    }
    // This is point 9, counting from 0: two points on the straight, seven on the bend, then this
    // one. The stop in the route refers to it by that number, so adding a point means changing the
    // stop.
    path.push_back({54, 60, 20});
    Fixture f(scene(R"(,
      {"name": "Done", "active": false},
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points(path) + R"(,
        "stops": [{"point": 9, "until": "seconds", "seconds": 1}], "completed": ["/Done"]}]})"));
    ASSERT_TRUE(f.driver);
    float worst = 0, fastest = 0;
    AutoOutcome o = f.play(90, [&] {
        Vec3 p = f.bus().position();
        // Distance from the ideal line, by section: |x| on the straight, |z - 60| on the way east,
        // and in the bend the gap between the radius and 14. At (5, 50) the centre is 9.85 away,
        // so the coach is 4.15 off.
        float off = p.z < 46 ? std::fabs(p.x) : p.x > 14 ? std::fabs(p.z - 60)
                                                         : std::fabs(std::hypot(p.x - 14, p.z - 46) - 14);
        worst = std::max(worst, off);
        fastest = std::max(fastest, f.car().speed);
        // Nothing in the scene finishes the route by itself, so the test switches on the object
        // named under `completed` once the halt is noted, and the driver can then report
        // Completed.
        if (f.noted("halt at point 9 done")) f.world.find("/Done")->setActive(true);
    });
    EXPECT_EQ(o, AutoOutcome::Completed);
    EXPECT_GT(fastest, 20) << "up to speed on the straight";
    EXPECT_LT(worst, 3.0f) << "on the road all the way round";
    EXPECT_NEAR(f.bus().position().x, 54, 2.5) << "stopped at the stop";
    EXPECT_LT(std::fabs(f.yaw() - 90), 15) << "facing east";
    EXPECT_TRUE(f.pedalsAllOrNothing) << "keys only: a pedal is pressed or not";
    EXPECT_LE(f.worstSteerStep, kKeySteerStep) << "the wheel moves only as the keys move it";
    // The small allowance is for rounding in summed frame times.
    EXPECT_GE(f.driver->shortestPress(), KeyboardDriver::kMinHold - 1e-9);
    EXPECT_GT(f.driver->presses(), 4);
}

TEST(KeyboardDriverTest, StopsThenBacksIntoABayWithASecondPressOfTheBrake) {
    // The speeds turn negative after the second point, which makes the last two points a reversing
    // leg from z 40 back to 15. Heading 0 asks the coach to end still facing north.
    Fixture f(scene(R"(,
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 20}, {0, 40, 20}, {0, 25, -8}, {0, 15, -6}}) + R"(,
        "stops": [{"point": 3, "heading": 0, "tolerance": 20, "until": "seconds", "seconds": 1}]}]})"));
    ASSERT_TRUE(f.driver);
    float furthest = 0;
    bool reversed = false;
    int brakePresses = 0;
    bool wasDown = false;
    f.play(90, [&] {
        furthest = std::max(furthest, f.bus().position().z);
        reversed = reversed || f.car().direction < 0;
        const bool down = f.driver->keys().keyDown;
        // Adds one when the key goes from up to down, so a brake held over many frames counts as
        // one press.
        brakePresses += down && !wasDown;
        wasDown = down;
    });
    // The furthest z is kept over the whole run, as the coach ends at 15 and its final place would
    // not show whether it had reached the turning point.
    EXPECT_NEAR(furthest, 40, 3.5) << "up to the turning point first";
    EXPECT_TRUE(reversed);
    EXPECT_GE(brakePresses, 2) << "one press stops it, the next one backs it";
    EXPECT_TRUE(f.noted("halt at point 3 done"));
    EXPECT_NEAR(f.bus().position().z, 15, 2.0);
    EXPECT_NEAR(f.bus().position().x, 0, 1.0);
    EXPECT_TRUE(f.pedalsAllOrNothing);
}

TEST(KeyboardDriverTest, AnswersAQuarterOfASecondAfterItSees) {
    // The start button shows at 4 s; the engine runs once it is pressed.
    Fixture f(scene(R"(,
      {"name": "Canvas", "children": [{"name": "Start", "active": false, "components": [{"type": "Button"}]}]},
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 30}, {0, 60, 30}}) + R"(,
        "buttons": ["/Canvas/Start"]}]})",
                    "false"));
    ASSERT_TRUE(f.driver);
    // Held from the start, while the button is still inactive, so that it can be shown later.
    GameObject& start = *f.world.find("/Canvas/Start").get();
    double shownAt = -1, pressedAt = -1, engineAt = -1, throttleAt = -1;
    f.play(10, [&] {
        const double now = f.world.time().unscaledTime;
        // The button appears well after the drive could have begun, so a click cannot come from
        // something seen earlier.
        if (now >= 4 && shownAt < 0) {
            start.setActive(true);
            shownAt = now;
        }
        if (!f.presses.empty() && pressedAt < 0) pressedAt = now;
        // Stands in for the game's own reaction to the start button: the engine starts in the same
        // pass in which the press is noticed, so the second reaction is timed from a known moment.
        if (!f.presses.empty() && !f.car().engineRunning) {
            f.car().startEngine();
            engineAt = now;
        }
        // The key is read before the driver acts in this frame, so the time noted is that of the
        // frame after the one in which it went down.
        if (f.driver->keys().keyUp && throttleAt < 0) throttleAt = now;
    });
    ASSERT_GT(pressedAt, 0);
    EXPECT_GE(pressedAt - shownAt, KeyboardDriver::kReaction) << "the button is clicked a reaction after it shows";
    ASSERT_GT(engineAt, 0);
    ASSERT_GT(throttleAt, 0) << "then it drives off";
    EXPECT_GE(throttleAt - engineAt, KeyboardDriver::kReaction - 1e-9) << "no key before it could have seen the engine run";
    // Four frames of slack above the reaction; more would mean that the driver dawdled.
    EXPECT_LT(throttleAt - engineAt, KeyboardDriver::kReaction + 0.2);
    EXPECT_GT(f.bus().position().z, 5);
}
