/*
 * Plays a timed cut scene in a small test world and checks what is shown or set just before and
 * just after each event. A fade comes on at 6 s, the walking driver replaces the first one at 8 s,
 * sets off at 13 s, and at 16 s the playable vehicle and the start button take over. The static
 * vehicle index is set before the world is built, as it picks the entry used from most of the
 * parallel lists. Two more tests cut the scene short, by switching off its object and by loading
 * another scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/DRIVERSCENE.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"
#include "world/passengerpath.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Two vehicles; vehicle 1 is chosen, so vehicle-0 parts must stay untouched
// except the door animator, which the never-written "currentVehicle" picks.
struct DriverSceneTest : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    void SetUp() override {
        VehicleSelection_Lumbrix::_index = 1;
        t = std::make_unique<TestWorld>([](World& w) {
            // Objects begin switched off, so a test that finds one shown knows that the cut scene
            // did it.
            auto hidden = [&w](const std::string& name) -> GameObject& {
                GameObject& o = w.create(name);
                o.setActive(false);
                return o;
            };
            GameObject& target = w.create("DoorPoint");
            target.setPosition({0, 0, 100});
            auto& cs = w.create("Cutscene").addComponent<DRIVERSCENE>();
            // The lists run in parallel: entry i of each belongs to vehicle i, so they must be
            // filled together and in the same order.
            for (int i = 0; i < 2; ++i) {
                const std::string n = std::to_string(i);
                cs.DRIVER.push_back(hidden("Driver" + n).ref());
                GameObject& walker = hidden("Walker" + n);
                auto& path = walker.addComponent<passengerpath>();
                path.walingSpeed = 1;
                path.Distance = 0.1f;
                path.Way.push_back(target.ref());
                // The walker must stand still until the cut scene switches its path on, or it
                // would start off as soon as it is shown at 8 s.
                path.setEnabled(false);
                cs.driveramin.push_back(&walker.addComponent<Animator>());
                cs.DRIVER2.push_back(walker.ref());
                GameObject& bus = hidden("Bus" + n);
                cs.busAmins.push_back(&bus.addComponent<Animator>());
                cs.BUSES.push_back(bus.ref());
                cs.player.push_back(hidden("Player" + n).ref());
            }
            cs.fade = hidden("Fade").ref();
            cs.strtbtn = hidden("Start").ref();
        });
    }
    // The index is static and outlives the world, so it is put back for tests that run later in
    // the same process.
    void TearDown() override { VehicleSelection_Lumbrix::_index = 0; }

    bool shown(const std::string& name) { return t->world.find("/" + name)->activeSelf(); }
    Animator& anim(const std::string& name) { return *t->world.find("/" + name)->getComponent<Animator>(); }
    // Steps until `seconds` after the scene's first frame.
    void at(double seconds) {
        while (t->world.time().time - 0.02 < seconds - 1e-6) t->step();
    }
};

TEST_F(DriverSceneTest, RunsTheWalkInAndHandsOverAfterSixteenSeconds) {
    EXPECT_TRUE(DRIVERSCENE::instance);
    EXPECT_TRUE(shown("Driver1"));
    EXPECT_TRUE(shown("Bus1"));
    EXPECT_FALSE(shown("Driver0"));
    EXPECT_FALSE(shown("Bus0"));

    // The helper only steps forwards, so the times in a test must rise. Each pair lies 0.1 s
    // either side of an event, several frames of 0.02 s away from it.
    at(5.9);
    EXPECT_FALSE(shown("Fade"));
    at(6.1);
    EXPECT_TRUE(shown("Fade"));

    at(7.9);
    EXPECT_FALSE(shown("Walker1"));
    at(8.1);
    EXPECT_FALSE(shown("Fade"));
    EXPECT_TRUE(shown("Walker1"));
    EXPECT_FALSE(shown("Driver1"));
    EXPECT_TRUE(anim("Bus0").getBool("doorOpen")) << "door animator 0, whatever vehicle is chosen";
    EXPECT_FALSE(anim("Bus1").getBool("doorOpen"));

    at(12.9);
    EXPECT_FALSE(anim("Walker1").getBool("WALK"));
    const Vec3 before = t->world.find("/Walker1")->position();
    at(13.1);
    EXPECT_TRUE(anim("Walker1").getBool("WALK"));
    EXPECT_TRUE(t->world.find("/Walker1")->getComponent<passengerpath>()->enabled());
    EXPECT_FALSE(t->world.find("/Walker0")->getComponent<passengerpath>()->enabled());
    at(13.9);
    // At a speed of 1 the walker covers about 0.9 units from 13 s to 13.9 s, so half a unit leaves
    // room for the frame on which it starts.
    EXPECT_GT(t->world.find("/Walker1")->position().z, before.z + 0.5f) << "the driver walks";

    at(14.1);
    EXPECT_FALSE(anim("Bus0").getBool("doorOpen"));
    EXPECT_TRUE(shown("Fade"));

    at(15.9);
    EXPECT_FALSE(shown("Player1"));
    EXPECT_FALSE(shown("Start"));
    at(16.1);
    EXPECT_TRUE(shown("Player1"));
    EXPECT_TRUE(shown("Start"));
    EXPECT_FALSE(shown("Fade"));
    EXPECT_FALSE(shown("Walker1"));
    EXPECT_TRUE(anim("Bus0").getBool("doorClose"));
    // The cut scene switches off its own object last, and the look at 30 s shows that nothing runs
    // afterwards to undo the handover.
    EXPECT_FALSE(shown("Cutscene"));
    EXPECT_FALSE(shown("Player0"));

    at(30);
    EXPECT_TRUE(shown("Player1"));
    EXPECT_FALSE(shown("Fade"));
    EXPECT_EQ(t->warnings(), 0);
}

TEST_F(DriverSceneTest, SwitchedOffEarlyTheCutSceneStillHandsOverTheVehicle) {
    // At 7 s the fade is on and the walker has not appeared yet. The handover at 16 s must come
    // all the same and also clear that fade, or the player would be left without a vehicle behind
    // it.
    at(7);
    t->world.find("/Cutscene")->setActive(false);
    at(16.1);
    EXPECT_TRUE(shown("Player1"));
    EXPECT_TRUE(shown("Start"));
    EXPECT_FALSE(shown("Fade"));
}

TEST_F(DriverSceneTest, ASceneChangeEndsTheCutScene) {
    t->world.scenes().registerScene("Other", [](World& w) { w.create("Empty"); });
    at(7);
    t->world.scenes().load("Other");
    // Runs on beyond 16 s, so a handover left over from the old scene would have come due by then.
    at(20);
    EXPECT_EQ(t->world.scenes().activeName(), "Other");
    EXPECT_EQ(t->warnings(), 0) << "nothing of the old scene is touched";
}

} // namespace
