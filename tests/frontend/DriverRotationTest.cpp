/*
 * Checks two ways of turning a driver model about its vertical axis. With driverrotation, each
 * call turns the linked object once and nothing moves between calls. With Rotatedriver, a target
 * angle is set once and the object then eases towards it frame by frame. The second part adds up
 * the signed turn of each frame, so both the direction taken and the total distance can be
 * compared with the short way round.
 */
#include <gtest/gtest.h>

#include "frontend/Rotatedriver.h"
#include "frontend/driverrotation.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

float yawOf(TestWorld& t, const char* path) { return t.world.find(path)->eulerAngles().y; }

TEST(DriverRotationTest, EachButtonCallTurnsTheModelOnce) {
    TestWorld t([](World& w) {
        GameObject& model = w.create("Model");
        auto& d = w.create("Turntable").addComponent<driverrotation>();
        d.objectToRotate = model.ref();
    });
    auto& d = *t.world.find("/Turntable")->getComponent<driverrotation>();
    EXPECT_FLOAT_EQ(d.rotationSpeed, 10.0f);
    EXPECT_NEAR(yawOf(t, "/Model"), 0.0f, 1e-4f) << "nothing turns without a call";
    d.Rotate();  // 10 degrees/s over the 0.02 s frame
    EXPECT_NEAR(yawOf(t, "/Model"), 0.2f, 1e-3f);
    EXPECT_TRUE(t.logged("ddd"));
    d.rotateR();  // rotationSpeed minus the frame time
    EXPECT_NEAR(yawOf(t, "/Model"), 0.2f + 9.98f, 1e-3f);
    // Still one line after both calls, so Rotate writes it and rotateR does not.
    EXPECT_EQ(t.rec.log.count("ddd"), 1);
}

struct TurnCase {
    float startYaw, target;
    bool increasing;  // the short way round
};

class DriverRotateToTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(DriverRotateToTest, EasesTheShortWayRoundWithoutOvershoot) {
    const TurnCase c = GetParam();
    TestWorld t([c](World& w) {
        GameObject& o = w.create("Driver");
        o.setEulerAngles({15, c.startYaw, 5});
        o.addComponent<Rotatedriver>().chnageangle(c.target);
    });
    GameObject& o = *t.world.find("/Driver");
    EXPECT_NEAR(o.eulerAngles().x, 0.0f, 1e-3f) << "pitch levelled";
    EXPECT_NEAR(o.eulerAngles().z, 0.0f, 1e-3f) << "roll levelled";
    float last = c.startYaw;
    float travelled = 0;
    for (int i = 0; i < 1000; ++i) {
        t.step();
        float now = o.eulerAngles().y;
        float d = now - last;
        // A step across north looks like almost a full turn: from 359 to 1 the difference is -358,
        // and adding 360 gives the real step of 2.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        EXPECT_TRUE(c.increasing ? d >= -1e-3f : d <= 1e-3f) << "frame " << i << " went the long way";
        travelled += d;
        last = now;
    }
    // Brings the expected turn to the short way round. From 350 to 10, -340 becomes 20; from 0 to
    // 765, whole turns drop out and 45 is left; from 90 to -89, -179 becomes 181 and then -179
    // again.
    float gap = c.target - c.startYaw;
    gap -= 360.0f * std::floor(gap / 360.0f);
    if (gap > 180) gap -= 360;
    EXPECT_NEAR(travelled, gap, 0.05f);
    // Half a degree is added so that a tiny error on either side of the target stays clear of a
    // wrap at 0: -0.01 becomes 0.49.
    EXPECT_NEAR(wrapDegrees(o.eulerAngles().y - c.target + 0.5f), 0.5f, 0.05f) << "settled on the target";
}

INSTANTIATE_TEST_SUITE_P(DriverTurns, DriverRotateToTest,
                         ::testing::Values(TurnCase{0, 90, true}, TurnCase{350, 10, true}, TurnCase{10, 350, false},
                                           TurnCase{90, -90 + 1, false}, TurnCase{0, 720 + 45, true}));

TEST(DriverRotateToTest, TakesAboutTheSmoothingTimeToGetMostOfTheWay) {
    TestWorld t([](World& w) { w.create("Driver").addComponent<Rotatedriver>().target = 100; });
    t.run(2.0);
    const float y = yawOf(t, "/Driver");
    // A band and not an exact value: after 2 s the turn should be well under way to 100 but not
    // finished.
    EXPECT_GT(y, 40.0f);
    EXPECT_LT(y, 80.0f);
}

} // namespace
