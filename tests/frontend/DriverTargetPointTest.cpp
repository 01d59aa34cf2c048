/*
 * Checks the component that draws the chosen vehicle to a target's position and heading while its
 * static instance has _call set. Each frame covers a fixed share of the gap that is left, so the
 * vehicle slows as it nears and must never pass the target. The vehicle is picked from the
 * manager's list by the static selection index, which is set before the world is built and put
 * back to 0 afterwards.
 */
#include <gtest/gtest.h>

#include "frontend/TATARGETPOINTRGET.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Vehicle 1 of the city manager is chosen; the target sits 10 units ahead, turned 90 degrees.
struct DriverTargetPointTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;
    void SetUp() override {
        VehicleSelection_Lumbrix::_index = 1;
        t = std::make_unique<TestWorld>([](World& w) {
            GameObject& gmObj = w.create("City");
            gmObj.setActive(false);  // its own rules are not under test here
            auto& gm = gmObj.addComponent<GMcity>();
            gm.player.push_back(w.create("Bus0").ref());
            gm.player.push_back(w.create("Bus1").ref());
            GameObject& target = w.create("Target");
            target.setPosition({10, 0, 0});
            target.setEulerAngles({0, 90, 0});
            auto& a = w.create("Align").addComponent<TATARGETPOINTRGET>();
            a.GM = &gm;
            a.pos = target.ref();
        });
    }
    void TearDown() override { VehicleSelection_Lumbrix::_index = 0; }
    GameObject& bus(int i) { return *t->world.find("/Bus" + std::to_string(i)); }
};

TEST_F(DriverTargetPointTest, IdleUntilCalledThenClosesTheGapWithoutOvershoot) {
    ASSERT_TRUE(TATARGETPOINTRGET::instance);
    EXPECT_FALSE(TATARGETPOINTRGET::instance->_call) << "cleared at set-up";
    t->run(1);
    EXPECT_EQ(bus(1).position(), Vec3(0, 0, 0));

    TATARGETPOINTRGET::instance->_call = true;
    t->step();
    // One frame: 2 x 0.02 of the gap.
    EXPECT_NEAR(bus(1).position().x, 0.4f, 1e-4f);
    // The heading closes by the same share as the position: 0.04 of 10 units is 0.4, and 0.04 of
    // 90 degrees is 3.6.
    EXPECT_NEAR(bus(1).eulerAngles().y, 3.6f, 0.01f);
    float last = bus(1).position().x;
    // Each frame leaves 0.96 of the gap, so after these 200 about 0.003 units and 0.03 degrees
    // remain, inside the tolerances below.
    for (int i = 0; i < 200; ++i) {
        t->step();
        const float x = bus(1).position().x;
        EXPECT_GE(x, last);
        EXPECT_LE(x, 10.0f);
        last = x;
    }
    EXPECT_NEAR(bus(1).position().x, 10.0f, 0.01f);
    EXPECT_NEAR(bus(1).eulerAngles().y, 90.0f, 0.1f);
    EXPECT_EQ(bus(0).position(), Vec3(0, 0, 0)) << "only the chosen vehicle moves";

    TATARGETPOINTRGET::instance->_call = false;
    // Put back at the start with the flag off, the vehicle has the full gap before it again, so
    // any pull still at work would show.
    bus(1).setPosition({0, 0, 0});
    t->run(1);
    EXPECT_EQ(bus(1).position(), Vec3(0, 0, 0));
}

} // namespace
