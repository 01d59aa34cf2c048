// The autoplay driver on tiny scenes: a coach on flat ground, a route and, where it
// matters, a bay. Every frame the driver looks and acts, then the world steps with
// real physics; the tests look only at where the coach ends up and what was pressed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <numbers>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "DriverScene.h"

using namespace cw;
using cw::app::AutoOutcome;
using cw::app::AutoplayDriver;

namespace {

using drivertest::points;
using drivertest::scene;

struct Fixture : drivertest::DriverWorld {
    std::unique_ptr<AutoplayDriver> driver;

    explicit Fixture(const std::string& text, std::optional<std::uint64_t> seed = std::nullopt) {
        ScenePrepared p = prepareSceneText(text, "fixture.json");
        std::string errors;
        for (const std::string& e : p.errors) errors += e + "\n";
        EXPECT_TRUE(p.build) << errors;
        if (!p.build) return;
        world.setPhysics(makeBulletPhysics());
        world.scenes().registerScene("Fixture", p.build->build);
        world.scenes().load("Fixture");
        rec.input.playerAction = [this](const std::string& action, const std::string& path, float) {
            if (action == "press") presses.push_back(path);
        };
        step(0.05);
        driver = std::make_unique<AutoplayDriver>(world, seed);
        driver->setNotes([this](const std::string& line) { notes.push_back(line); });
    }
    // Plays frames of 0.05 s, as the autoplay runs do, until the level is over or time is up.
    AutoOutcome play(double seconds, const std::function<void()>& each = {}) {
        AutoOutcome o = AutoOutcome::Playing;
        for (int i = 0; i < static_cast<int>(seconds / 0.05) && o == AutoOutcome::Playing; ++i) {
            if (each) each();
            driver->beforeFrame();
            step(0.05);
            o = driver->outcome();
        }
        return o;
    }
};

float headingOff(float yaw, float want) {
    float d = std::fmod(yaw - want + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

} // namespace

TEST(AutoplayDriverTest, StopsOnAStraightInsideTheStopAndWaitsThere) {
    // A stop 80 m up the road that holds for 3 s, then on to the end at 100 m.
    Fixture f(scene(R"(,
      {"name": "Done", "active": false},
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 40}, {0, 60, 40}, {0, 80, 15}, {0, 100, 20}}) + R"(,
        "stops": [{"point": 2, "until": "seconds", "seconds": 3}],
        "completed": ["/Done"]}]})"));
    ASSERT_TRUE(f.driver);
    float fastest = 0;
    double haltedAt = -1;
    float haltZ = 0;
    f.play(60, [&] {
        fastest = std::max(fastest, f.car().speed);
        if (haltedAt < 0 && f.noted("halt at point 2,")) {
            haltedAt = f.world.time().unscaledTime;
            haltZ = f.bus().position().z;
        }
    });
    EXPECT_GT(fastest, 30) << "it got up to speed on the straight";
    ASSERT_GE(haltedAt, 0) << "it came to rest at the stop";
    EXPECT_NEAR(haltZ, 80, 1.5) << "at the stop, not short of it or past it";
    EXPECT_NEAR(f.bus().position().x, 0, 0.5) << "on the line";
    EXPECT_TRUE(f.noted("halt at point 2 done"));
    EXPECT_NEAR(f.bus().position().z, 100, 1.5) << "on to the end after the wait";
    EXPECT_LT(f.car().speed, 1) << "and at rest there";
}

TEST(AutoplayDriverTest, TakesARightAngleTurnAndStaysNearTheLine) {
    // North 60 m, then east 60 m: the corner rounded as the generators do (radius 14).
    std::vector<std::array<float, 3>> path = {{0, 0, 40}, {0, 46, 40}};
    for (int k = 0; k <= 6; ++k) {
        float a = std::numbers::pi_v<float> * (1 - k / 12.0f);
        path.push_back({14 + 14 * std::cos(a), 46 + 14 * std::sin(a), 20});
    }
    path.push_back({60, 60, 40});
    Fixture f(scene(R"(,
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points(path) + "}]}"));
    ASSERT_TRUE(f.driver);
    float worst = 0;
    f.play(60, [&] {
        Vec3 p = f.bus().position();
        // Distance from the centre line: the two straights and the arc between them.
        float off = p.z < 46 ? std::fabs(p.x) : p.x > 14 ? std::fabs(p.z - 60)
                                                         : std::fabs(std::hypot(p.x - 14, p.z - 46) - 14);
        worst = std::max(worst, off);
    });
    EXPECT_LT(worst, 2.0f) << "within a lane's half width all the way round";
    EXPECT_NEAR(f.bus().position().x, 60, 1.5);
    EXPECT_NEAR(f.bus().position().z, 60, 1.0);
    EXPECT_LT(headingOff(f.yaw(), 90), 10) << "facing east at the end";
}

TEST(AutoplayDriverTest, ComesIntoABayFromTheSideFacingItsWayWithinTwentyDegrees) {
    // The bay lies 30 m east of a north road, facing east: the coach turns off and must
    // be straight in it when it stops. The level's panel shows once it is parked square.
    std::vector<std::array<float, 3>> path = {{0, 0, 30}, {0, 30, 30}};
    for (int k = 0; k <= 6; ++k) {
        float a = std::numbers::pi_v<float> * (1 - k / 12.0f);
        path.push_back({12 + 12 * std::cos(a), 30 + 12 * std::sin(a), 15});
    }
    path.push_back({26, 42, 12});
    path.push_back({40, 42, 12});
    Fixture f(scene(R"(,
      {"name": "Bay", "position": [40, 1.5, 42], "rotation": [0, 90, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 14]}]},
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points(path) + R"(,
        "stops": [{"point": 10, "heading": 90, "tolerance": 20, "until": "seconds", "seconds": 1}]}]})"));
    ASSERT_TRUE(f.driver);
    float yawAtHalt = 1000;
    Vec3 atHalt;
    f.play(60, [&] {
        if (yawAtHalt > 999 && f.noted("halt at point 10,")) {
            yawAtHalt = f.yaw();
            atHalt = f.bus().position();
        }
    });
    ASSERT_LT(yawAtHalt, 999) << "it halted in the bay";
    EXPECT_LT(headingOff(yawAtHalt, 90), 20) << "square to the bay";
    EXPECT_FALSE(f.noted("(too far)"));
    EXPECT_NEAR(atHalt.x, 40, 2.0);
    EXPECT_NEAR(atHalt.z, 42, 1.0) << "inside the bay's 4 m width";
}

TEST(AutoplayDriverTest, ReversesIntoABayBehindAndStopsInIt) {
    // Forward 40 m past the bay's mouth, then back 25 m into a bay on the line.
    Fixture f(scene(R"(,
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 20}, {0, 40, 20}, {0, 25, -8}, {0, 15, -6}}) + R"(,
        "stops": [{"point": 3, "heading": 0, "tolerance": 20, "until": "seconds", "seconds": 1}]}]})"));
    ASSERT_TRUE(f.driver);
    float furthest = 0;
    bool reversed = false;
    f.play(90, [&] {
        furthest = std::max(furthest, f.bus().position().z);
        reversed = reversed || f.car().direction < 0;
    });
    EXPECT_NEAR(furthest, 40, 2.5) << "it went up to the turning point first";
    EXPECT_TRUE(reversed) << "and came back in reverse gear";
    EXPECT_TRUE(f.noted("halt at point 3 done"));
    EXPECT_NEAR(f.bus().position().z, 15, 1.5);
    EXPECT_NEAR(f.bus().position().x, 0, 0.8);
    EXPECT_LT(headingOff(f.yaw(), 0), 20) << "still facing up the road: it backed in";
}

TEST(AutoplayDriverTest, PressesAButtonThatShowsLateOnceAndOnlyWhenItIsThere) {
    // The engine is off; its start button shows only after 4 s. The driver has nothing
    // to do until then, presses it once, and the level is won when the coach arrives.
    Fixture f(scene(R"(,
      {"name": "Canvas", "children": [{"name": "Start", "active": false, "components": [{"type": "Button"}]}]},
      {"name": "Done", "active": false},
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 30}, {0, 40, 30}}) + R"(,
        "stops": [{"point": 1, "until": "seconds", "seconds": 0.5}],
        "buttons": ["/Canvas/Start"], "completed": ["/Done"]}]})",
                    "false"));
    ASSERT_TRUE(f.driver);
    GameObject& start = *f.world.find("/Canvas/Start").get();
    size_t pressesBeforeShown = 99;
    AutoOutcome o = f.play(60, [&] {
        double now = f.world.time().unscaledTime;
        if (now >= 4 && !start.activeSelf()) {
            pressesBeforeShown = f.presses.size();
            start.setActive(true);
        }
        // What the game's binding does: the engine starts, and the button stays up.
        if (!f.presses.empty() && !f.car().engineRunning) f.car().startEngine();
        if (f.noted("halt at point 1 done")) f.world.find("/Done")->setActive(true);
    });
    EXPECT_EQ(pressesBeforeShown, 0u) << "nothing pressed while the button was hidden";
    EXPECT_EQ(f.presses, std::vector<std::string>{"/Canvas/Start"}) << "pressed once while it stayed shown";
    EXPECT_EQ(o, AutoOutcome::Completed);
    EXPECT_NEAR(f.bus().position().z, 40, 1.5);
}

TEST(AutoplayDriverTest, ASeedMakesTheDriverLateAndUnsteadyButStillThere) {
    // With jitter the start is delayed and the line wanders a little; the stop is still made.
    // One world at a time: objects are found through the world that is live.
    const std::string text = scene(R"(,
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 40}, {0, 80, 40}}) + "}]}");
    struct Run {
        float after1s = 0, wander = 0, end = 0;
    };
    auto run = [&](std::optional<std::uint64_t> seed) {
        Run r;
        Fixture f(text, seed);
        EXPECT_TRUE(f.driver);
        if (!f.driver) return r;
        f.play(1);
        r.after1s = f.bus().position().z;
        f.play(40, [&] { r.wander = std::max(r.wander, std::fabs(f.bus().position().x)); });
        r.end = f.bus().position().z;
        return r;
    };
    Run steady = run(std::nullopt), seeded = run(3);
    EXPECT_GT(steady.after1s, seeded.after1s + 0.05f) << "the seeded driver reacts late";
    EXPECT_LT(steady.wander, 0.02f);
    EXPECT_GT(seeded.wander, 0.02f) << "its hands are not steady";
    EXPECT_LT(seeded.wander, 1.5f);
    EXPECT_NEAR(steady.end, 80, 1.5);
    EXPECT_NEAR(seeded.end, 80, 1.5);
}

TEST(AutoplayDriverTest, LostWhenAFailedPanelShows) {
    Fixture f(scene(R"(,
      {"name": "Lost", "active": false},
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 40}, {0, 80, 40}}) + R"(, "failed": ["/Lost"]}]})"));
    ASSERT_TRUE(f.driver);
    EXPECT_EQ(f.play(2), AutoOutcome::Playing);
    EXPECT_GT(f.rec.input.throttle, 0);
    f.world.find("/Lost")->setActive(true);
    EXPECT_EQ(f.play(1), AutoOutcome::Failed);
}

TEST(AutoplayDriverTest, ADriverOfAnotherModeFindsNoRouteAndLeavesThePedalsAlone) {
    Fixture other(scene(R"(,
      {"name": "AutoRoute", "components": [{"type": "AutoRoute", "mode": "test", "vehicles": ["/Bus"],
        "points": )" + points({{0, 0, 40}, {0, 80, 40}}) + "}]}"));
    ASSERT_TRUE(other.driver);
    other.driver->setMode("city");
    other.play(3);
    EXPECT_FALSE(other.driver->hasRoute());
    EXPECT_EQ(other.rec.input.throttle, 0);
    EXPECT_NEAR(other.bus().position().z, 0, 0.05);
}
