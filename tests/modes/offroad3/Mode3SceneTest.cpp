/*
 * Runs the Gameplay_mode3 scene from the content directory, first as a set-up check over each
 * pairing of level and vehicle, then as a drive through each level with vehicle 1. The chosen
 * level and vehicle travel through static fields, so Mode3Scene writes them before the scene loads
 * and puts them back to 0 when it is destroyed. Time passes through run() and step(), and a run
 * passes only if the test world has collected no warnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/Levels3_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/offroad3/Gameplay3_Lumbrix.h"
#include "modes/offroad3/Playermode3_Lumbrix.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

struct Mode3Scene {
    // Declared before the world, so it is built first and destroyed last: preferences exist for as
    // long as scene objects can use them.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    Mode3Scene(int level, int vehicle) {
        Levels3_Lumbrix::LevelNo1 = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        cw::Content::open(kContent).attach(t.world);
        t.world.scenes().load(SceneId::Gameplay_mode3);
        t.step();
    }
    ~Mode3Scene() {
        Levels3_Lumbrix::LevelNo1 = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }
    Gameplay3_Lumbrix& gm() { return *t.world.find("/Gameplay3_Lumbrix")->getComponent<Gameplay3_Lumbrix>(); }
    std::string firstWarning() { return t.warningLines().empty() ? "" : t.warningLines().front(); }
};

} // namespace

TEST(Mode3Scene, EveryLevelAndVehicleSetsUpWithoutWarnings) {
    int levels = 0;
    int vehicles = 0;
    {
        Mode3Scene s(0, 0);
        levels = s.gm().Level.size();
        vehicles = s.gm().player.size();
    }
    EXPECT_GE(vehicles, 5);  // as many as the garage offers
    EXPECT_GE(levels, 7);    // level 6 has the opening
    for (int level = 0; level < levels; ++level) {
        for (int v = 0; v < vehicles; ++v) {
            SCOPED_TRACE("level " + std::to_string(level) + " vehicle " + std::to_string(v));
            Mode3Scene s(level, v);
            // Level 6 plays its opening first, so the start button is checked after 16 s there and
            // after 0.5 s elsewhere.
            s.t.run(level == 6 ? 16 : 0.5);
            const std::string car = "/Coach" + std::to_string(v);
            EXPECT_TRUE(s.t.world.find(car)->activeInHierarchy());
            EXPECT_TRUE(s.t.world.find("/Level" + std::to_string(level))->activeInHierarchy());
            EXPECT_TRUE(s.t.world.find("/Canvas/startbtnnn")->activeInHierarchy());
            EXPECT_TRUE(Playermode3_Lumbrix::instance.get() ==
                        s.t.world.find(car)->getComponent<Playermode3_Lumbrix>().get());
            EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
        }
    }
}

// Walks every volume of each level in order, pressing the door buttons when they show.
TEST(Mode3Scene, EveryLevelCanBeCompletedThroughItsVolumes) {
    // The counting scene dies inside the lambda, so its reset of the static choices cannot touch
    // the scenes built below.
    const int levels = [] { Mode3Scene s(0, 0); return s.gm().Level.size(); }();
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Mode3Scene s(level, 1);
        s.t.run(level == 6 ? 16 : 0.5);
        cw::ObjectRef root = s.t.world.find("/Level" + std::to_string(level));
        cw::ObjectRef car = s.t.world.find("/Coach1");
        for (int k = 0; k < root->childCount(); ++k) {
            cw::ObjectRef v = root->child(k);
            const std::string tag = v->tag();
            if (tag == "Untagged" || tag == "Fail" || !v->getComponent<cw::BoxCollider>()) continue;
            s.t.world.sendTriggerEnter(car, v);
            // The boarding button is up 7.1 s after its trigger and the drop-off button 9.1 s
            // after its own, so 9.5 s covers both.
            s.t.run(tag == "1sttrigger" || tag == "dropp" ? 9.5 : 0.5);
            if (tag == "fuel") s.t.world.sendTriggerExit(car, v);
            if (tag == "1sttrigger") {
                ASSERT_TRUE(s.gm().doorclosebtn->activeInHierarchy());
                s.gm().doorclosee();
                // The controls come back about 2.6 s after the door closes; the next volume is
                // entered after that.
                s.t.run(3);
            }
            if (tag == "dropp") {
                ASSERT_TRUE(s.gm().dropdoorclosebtn->activeInHierarchy());
                s.gm().drop();
            }
        }
        s.t.run(21);
        EXPECT_TRUE(s.gm().panels[2]->activeInHierarchy());
        EXPECT_EQ(PrefStore::GetInt(indexedKey(Keys::Prefix::LevelsT, level)), 1);
        // Each level starts with a fresh store, so 500 means exactly one payment.
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
        EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
    }
}
