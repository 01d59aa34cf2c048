/*
 * Plays the shipped GamePlay scene file, level by level, instead of a scene built in code.
 * GamePlayLevel stores the level index, opens the scene and offers the steps of a run: start
 * driving, collect the scoring items, stop in a bay. The tests then follow the outcome from the
 * panel on the canvas through the stored result to the GameOver scene. Waits use a condition with
 * a time limit, so they end as soon as the game gets there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modes/pickup/GamePlayScript.h"
#include "modes/pickup/GetPoints.h"
#include "modes/pickup/PickupSceneFile.h"
#include "modes/pickup/charcterAssignation.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"
#include "support/SceneLevels.h"

namespace {

using pickuptest::kContent;

// The real "GamePlay" scene at one level, with the result screen behind it.
struct GamePlayLevel : pickuptest::PickupSceneFile {
    // Counts from 0 while the scene's object names count from 1, so index 7 belongs to "/Level8".
    int index;
    std::string root;

    explicit GamePlayLevel(int levelIndex) : index(levelIndex), root("/Level" + std::to_string(levelIndex + 1)) {
        // Must be stored before the scene opens, because set-up picks the level from it.
        PrefStore::SetInt(Keys::LevelIndex, levelIndex);
        open(SceneId::GamePlay);
    }

    // Start-engine panel, objective, OK: the bus is free to drive.
    void startDriving() {
        // The first level needs 13.1 s before its start button is pressed; the others take the
        // press at once.
        if (index == 0) t.run(13.1);
        ASSERT_TRUE(press("/Canvas/StartEnginePanel/StartEngineBtn"));
        t.run(0.9);
        ASSERT_TRUE(press("/Canvas/Objective" + std::to_string(index + 1) + "/OkButton"));
        // A kinematic body would not respond to driving, so this confirms that OK released the
        // bus. A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_FALSE(bus()->getComponent<cw::Rigidbody>()->isKinematic);
    }

    // A bay's first child is its arrow along the road.
    void stopIn(const std::string& bay) {
        cw::ObjectRef stop = at(bay);
        PickupSceneFile::stopIn(stop, stop->child(0), bay);
    }

    // Picks by tag instead of touching everything, since Pickups can also hold hazards: the lake
    // of level 8 fails the level.
    void collectScoring() {
        static const std::set<std::string> scoring{"Coin", "Gift", "GreenDiamond", "BlueDiamond", "PurpleDiamond",
                                                   "Star", "Prop"};
        cw::ObjectRef pickups = at(root + "/Pickups");
        // Iterates over a copy of the child list, because collecting an item may change the
        // original during the loop.
        for (auto id : std::vector<cw::ObjectId>(pickups->children())) {
            cw::ObjectRef item(id);
            if (scoring.count(item->tag())) t.world.sendTriggerEnter(bus(), item);
        }
    }
};

TEST(GamePlaySceneFile, LoadsWithoutErrors) {
    cw::ScenePrepared p = cw::prepareSceneFile(kContent / "scenes" / "GamePlay.json");
    std::vector<std::string> none;
    EXPECT_EQ(p.errors, none);
    EXPECT_TRUE(p.build.has_value());
    cw::Content content = cw::Content::open(kContent);
    EXPECT_NE(std::find(content.buildList.begin(), content.buildList.end(), SceneId::GamePlay), content.buildList.end());
}

TEST(GamePlaySceneFile, SetUpShowsOnlyTheChosenLevelAndPutsTheBusAtItsStart) {
    // Covers the first and last index, one between, and index 10, the one of these four that shows
    // the time bar.
    for (int index : {0, 2, 10, 14}) {
        SCOPED_TRACE("level index " + std::to_string(index));
        GamePlayLevel g(index);
        for (int k = 0; k < cwtest::modeLevels("pickup"); ++k)
            EXPECT_EQ(g.shown("/Level" + std::to_string(k + 1)), k == index) << "level " << k + 1;
        cw::Vec3 start = g.at(g.root + "/StartPoint")->position();
        EXPECT_LT(cw::distance(g.bus()->position(), start), 0.01f);
        EXPECT_TRUE(GamePlayScript::instance->ActiveVehicle == g.bus());
        EXPECT_TRUE(GamePlayScript::instance->Player == g.bus());
        EXPECT_EQ(g.shown("/Canvas/Timebar"), index == 10);
        EXPECT_EQ(g.shown("/Canvas/ScoreBar"), true);
        EXPECT_EQ(g.t.logged("This is level " + std::to_string(index + 1)), true);
        EXPECT_EQ(g.t.errorLines(), std::vector<std::string>{});
    }
}

// Every level can be played through its bays to the level-complete outcome.
TEST(GamePlaySceneLevels, EveryLevelCompletesThroughItsBays) {
    const int levels = cwtest::modeLevels("pickup");
    EXPECT_EQ(levels, 15);  // the pick-up rules give each of the 15 level indexes its own objective
    for (int index = 0; index < levels; ++index) {
        SCOPED_TRACE("level index " + std::to_string(index));
        GamePlayLevel g(index);
        g.startDriving();
        g.collectScoring();
        // Read before the bays are visited and compared with the stored earning at the end, so the
        // stops themselves must add nothing.
        const int score = g.points().Score;
        const bool hasPick = static_cast<bool>(g.at(g.root + "/PickStop"));
        const bool hasDrop = static_cast<bool>(g.at(g.root + "/DropStop"));
        if (hasPick) {
            // Counted before the bus stops, as the number of passengers that must board.
            const int waiting = g.at(g.root + "/PickStop")->getComponent<charcterAssignation>()->Charcters.size();
            g.stopIn(g.root + "/PickStop");
            ASSERT_TRUE(g.runUntil([&] { return g.points().TempCharacter.size() == waiting; }, 15))
                << "the passengers did not reach the bus";
            if (hasDrop) {
                // The bus is held while passengers board; it must be free again before it can go
                // on to the drop-off bay.
                ASSERT_TRUE(g.runUntil([&] { return !g.bus()->getComponent<cw::Rigidbody>()->isKinematic; }, 3));
                EXPECT_TRUE(g.shown(g.root + "/DropStop")) << "drop-off bay shown after the pick-up";
            }
        }
        if (hasDrop) {
            g.stopIn(g.root + "/DropStop");
            EXPECT_TRUE(g.runUntil([&] { return g.points().Character.size() == g.points().TotalPassenger; }, 5));
        }
        // Levels with one bay or none arrive here too, so the limit of 25 s has to cover whatever
        // still runs before the congratulations.
        ASSERT_TRUE(g.runUntil([&] { return g.shown("/Canvas/congrats"); }, 25)) << "the level did not complete";
        EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelComplete");
        EXPECT_EQ(PrefStore::GetInt(Keys::Earning), score);
        EXPECT_EQ(g.t.warningLines(), std::vector<std::string>{});
        EXPECT_TRUE(g.runUntil([&] { return g.t.world.scenes().activeName() == SceneId::GameOver; }, 5));
    }
}

TEST(GamePlaySceneLevels, LevelEightsLakeFailsTheLevel) {
    GamePlayLevel g(7);
    g.startDriving();
    g.t.world.sendTriggerEnter(g.bus(), g.at(g.root + "/Pickups/Lake"));
    EXPECT_TRUE(g.shown("/Canvas/youlos"));
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelFailed");
    EXPECT_TRUE(g.runUntil([&] { return g.t.world.scenes().activeName() == SceneId::GameOver; }, 5));
    // By now GameOver is the active scene, so this path is looked up on its canvas and not on the
    // one that showed "youlos".
    EXPECT_TRUE(g.shown("/Canvas/LevelFailed")) << "the result screen shows the failed panel";
}

} // namespace
