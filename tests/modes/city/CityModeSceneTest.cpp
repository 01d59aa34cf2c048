/*
 * Loads the real city scene from the content directory and checks that its data fits what GMcity
 * and playermode2 index into. The first test sets up every pairing of level and vehicle and
 * compares list sizes, while the second sends the vehicle through the event volumes of each level
 * until it completes. CityScene passes the choice through static fields that the scene reads while
 * starting, so they must be set before the load. Warnings count as failures throughout, because
 * they are how missing objects show up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/city/GMcity.h"
#include "modes/city/playermode2.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;
// A child of a level counts as an event only if its tag is listed here, so an event with a new tag
// is silently skipped by the playthrough until it is added.
const std::set<std::string> kTags = {"fail", "carwash", "Mpick", "npick", "mdROP", "l_4gam", "PALACEGATE", "gift",
                                     "diamond", "coin", "heart", "LFuel", "L_3FF", "levl02", "l_3"};

struct CityScene {
    // Members are destroyed in reverse order, so the store declared first outlives the world that
    // uses it.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    // The same index goes into both level numbers, so the level objects and the time table entry
    // belong together. The single step after the load lets the scene components start before a
    // test reads them.
    CityScene(int level, int vehicle) {
        Levels4_Lumbrix::LevelNo4 = level;
        LevelSelection::levelNO = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        cw::Content::open(kContent).attach(t.world);
        t.world.scenes().load(SceneId::Citymode);
        t.step();
    }
    // The statics outlive the scene, so they go back to 0 to keep one case from choosing the level
    // or vehicle of the next.
    ~CityScene() {
        Levels4_Lumbrix::LevelNo4 = 0;
        LevelSelection::levelNO = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }
    GMcity& gm() { return *t.world.find("/GMcity")->getComponent<GMcity>(); }
    std::string firstWarning() { return t.warningLines().empty() ? "" : t.warningLines().front(); }
};

} // namespace

TEST(CityModeScene, EveryLevelAndVehicleSetsUpWithoutWarnings) {
    int levels = 0;
    int vehicles = 0;
    {
        // This scene only supplies the counts. Its block ends before the loops so that its
        // destructor cannot reset the statics under a later scene.
        CityScene s(0, 0);
        levels = s.gm().levels.size();
        vehicles = s.gm().player.size();
    }
    EXPECT_GE(vehicles, 5);  // as many as the garage offers
    EXPECT_GE(levels, 3);
    for (int level = 0; level < levels; ++level) {
        for (int v = 0; v < vehicles; ++v) {
            SCOPED_TRACE("level " + std::to_string(level) + " vehicle " + std::to_string(v));
            CityScene s(level, v);
            GMcity& gm = s.gm();
            ASSERT_TRUE(playermode2::instance);
            // These lists are indexed by level, so a level added to the scene needs an instruction
            // panel, a start point and a middle point as well.
            EXPECT_EQ(gm.instruction.size(), levels);
            EXPECT_EQ(gm.startpos->childCount(), levels);
            EXPECT_EQ(gm.mid_pss->childCount(), levels);
            // The older level list has ten city buttons; each number needs a time and passenger groups.
            EXPECT_GE(gm.levelTime.size(), 10);
            EXPECT_GE(playermode2::instance->PASNGERPICK.size(), 10);
            EXPECT_GE(playermode2::instance->DROPPASNGER.size(), 10);
            EXPECT_EQ(gm.plyar_mesh.size(), vehicles);
            EXPECT_TRUE(gm.levels[level]->activeInHierarchy());
            EXPECT_TRUE(gm.player[v]->activeInHierarchy());
            EXPECT_EQ(gm.path->childCount(), 3);
            EXPECT_TRUE(playermode2::instance->gameObject().ref() == gm.player[v]);
            EXPECT_EQ(playermode2::instance->buscam.size(), 3);
            EXPECT_EQ(playermode2::instance->Note.size(), 5);
            // Runs just past the 10 s opening of level 4, so warnings raised by delayed steps are
            // caught too. Level 2 is excused from the button check because its opening leaves the
            // button hidden.
            s.t.run(10.1);
            EXPECT_TRUE(gm.enignstratbtn->activeInHierarchy() || level == 2);
            EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
            EXPECT_TRUE(s.t.errorLines().empty());
        }
    }
}

// Every event volume of a level, entered in street order, plays without a missing
// object, and the level's last event completes it.
TEST(CityModeScene, EachLevelsEventsPlayThroughToCompletion) {
    int levels = 0;
    {
        CityScene s(0, 0);
        levels = s.gm().levels.size();
    }
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        CityScene s(level, 1);
        GMcity& gm = s.gm();
        s.t.run(10.1);
        // Closes the instruction panel, as a player would before driving off.
        gm.ok();
        cw::ObjectRef root = gm.levels[level];
        int events = 0;
        float dropZ = 0;
        // Child order is taken as street order, so rearranging a level's children in the scene
        // changes the sequence played here.
        for (int k = 0; k < root->childCount(); ++k) {
            cw::ObjectRef vol = root->child(k);
            // Fail volumes are left out because this run follows the path to completion.
            if (!kTags.count(vol->tag()) || vol->tag() == "fail") continue;
            SCOPED_TRACE(vol->path());
            ASSERT_GE(vol->childCount(), 4);
            auto box = vol->getComponent<cw::BoxCollider>();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isTrigger);
            // Remembers the latest drop point for the position check after the loop. Zero means
            // none was met, so a drop point has to lie at a positive z to be checked.
            if (vol->tag() == "mdROP" || vol->tag() == "l_3") dropZ = vol->position().z;
            // The contact is sent directly without driving there, and the 14 s that follow give
            // delayed reactions time to finish before the next event.
            s.t.world.sendTriggerEnter(gm.player[1], vol);
            s.t.world.sendTriggerExit(gm.player[1], vol);
            s.t.run(14);
            // The fuel event waits for the player, so the test fills up itself and outlasts the 3
            // s before the vehicle is released.
            if (vol->tag() == "L_3FF") {
                EXPECT_TRUE(gm.FUELMAIN->activeInHierarchy());
                gm.PETROLPASY();
                s.t.run(3.1);
            }
            ++events;
        }
        EXPECT_GE(events, 3);
        if (dropZ > 0) {
            // Drawn onto this level's own drop point, not another level's.
            EXPECT_NEAR(gm.player[1]->position().x, root->position().x, 0.5f);
            EXPECT_NEAR(gm.player[1]->position().z, dropZ, 0.5f);
        }
        EXPECT_GE(s.t.rec.analytics.count("completed_city level_no=" + std::to_string(level)), 1);
        EXPECT_EQ(PrefStore::GetInt("Levels4" + std::to_string(level)), 1);
        EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
    }
}
