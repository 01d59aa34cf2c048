/*
 * Loads the parking scene from the content directory with each level and vehicle and checks that
 * its manager is wired completely. ParkingScene writes the static choices before loading and
 * clears them afterwards. Each pairing runs past the intro and through two view changes, after
 * which no warnings or errors may have been collected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/Levels2_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/parking/GamePlay_Lumbrix.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

struct ParkingScene {
    // Created before the world and destroyed after it, so scene objects never outlive the
    // preferences.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    ParkingScene(int level, int vehicle) {
        Levels2_Lumbrix::LevelNo1 = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        cw::Content::open(kContent).attach(t.world);
        t.world.scenes().load(SceneId::Parking);
        t.step();
    }
    ~ParkingScene() {
        Levels2_Lumbrix::LevelNo1 = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }
    GamePlay_Lumbrix& gp() { return *GamePlay_Lumbrix::instance_parking; }
};

} // namespace

TEST(ParkingModeScene, EveryLevelAndVehicleSetsUpWithoutWarnings) {
    int levels = 0;
    int vehicles = 0;
    {
        // A short-lived scene that supplies the counts for the loops; the block destroys it before
        // the next scene is built.
        ParkingScene s(0, 0);
        levels = s.gp().levelstwo.size();
        vehicles = s.gp().Players.size();
    }
    EXPECT_GE(vehicles, 5);  // as many as the garage offers
    EXPECT_GE(levels, 2);
    // For example, level 40 would be stored as "Levels40", which is also "Levels4" followed by 0.
    EXPECT_LT(levels, 40);   // "Levels4"+m would share keys with "Levels"+n from 40 on
    for (int level = 0; level < levels; ++level) {
        for (int v = 0; v < vehicles; ++v) {
            SCOPED_TRACE("level " + std::to_string(level) + " vehicle " + std::to_string(v));
            ParkingScene s(level, v);
            GamePlay_Lumbrix& gp = s.gp();
            // The manager's lists are parallel: one level or vehicle number indexes all of its
            // lists, so a shorter one would be read past its end.
            EXPECT_EQ(gp.Starpos.size(), levels);
            EXPECT_EQ(gp.starCams.size(), levels);
            EXPECT_EQ(gp.lastpoint.size(), levels);
            EXPECT_EQ(gp.interiour.size(), vehicles);
            EXPECT_EQ(gp.bushmeshh.size(), vehicles);
            EXPECT_TRUE(gp.levelstwo[level]->activeInHierarchy());
            EXPECT_TRUE(gp.Players[v]->activeInHierarchy());
            cw::ObjectRef goal = gp.lastpoint[level]->find("Goal");
            // Stops the test before the tag is read through an empty handle.
            ASSERT_TRUE(goal);
            EXPECT_EQ(goal->tag(), "complet");
            // The engine button appears at 11 s, so this wait covers the whole intro.
            s.t.run(11.1);
            gp.Count();  // interior view and back through the end of the level
            gp.Count();
            EXPECT_TRUE(gp.enggen_btn->activeInHierarchy());
            // front() needs a non-empty list, hence the check before the message is built.
            EXPECT_EQ(s.t.warnings(), 0) << (s.t.warningLines().empty() ? "" : s.t.warningLines().front());
            EXPECT_TRUE(s.t.errorLines().empty());
        }
    }
}
