/*
 * Plays the real free-mode scene through its buttons, triggers and timers. One test loads the
 * scene and its world data and expects no errors, another checks that paired pick-up and drop-off
 * stops agree on passenger numbers, and the flow tests drive a run to its two endings: home, which
 * banks the score, and the lake, which does not. The flow tests must start the engine and close
 * the objective dialog before they do anything else. They follow progress through the game manager
 * and the points object, with a time limit on each wait, so a stuck walk fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modes/pickup/FreeModeGameManager.h"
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

namespace {

using pickuptest::kContent;

// The real "FreeMode" scene, with the rest of the build behind it.
struct FreeModeScene : pickuptest::PickupSceneFile {
    // Seeding comes before open, so random draws made while the scene loads already follow the
    // seed.
    explicit FreeModeScene(uint64_t seed = 1) {
        t.rec.random.seed(seed);
        open(SceneId::FreeMode);
    }
    FreeModeGameManager& fm() { return *FreeModeGameManager::instance; }
    bool kinematic() { return bus()->getComponent<cw::Rigidbody>()->isKinematic; }
    // Picks the world copy by name among the root objects. Templates are passed over, since one
    // could carry the same name, and an empty reference comes back if there is no match.
    cw::ObjectRef environment() {
        for (auto& r : t.world.roots())
            if (r->name() == "Environment" && !r->isTemplate()) return r;
        return {};
    }

    // A failed ASSERT in a void helper returns only from the helper, so the calling test records
    // the failure and still runs its later steps.
    void startDriving() {
        ASSERT_TRUE(press("/Canvas/StartEnginePanel/StartEngineBtn"));
        t.run(1.1);
        ASSERT_TRUE(press("/Canvas/ObjectiveDialog/OkButton"));
        t.run(0.2);
        ASSERT_TRUE(shown("/Canvas/AllControlls"));
    }

    // Its stop's arrow says which way the road runs.
    void stopIn(cw::ObjectRef stop) {
        ASSERT_TRUE(stop);
        PickupSceneFile::stopIn(stop, stop->getComponent<charcterAssignation>()->Target, stop->name());
    }
};

TEST(FreeModeSceneFile, SceneAndWorldLoadWithoutErrors) {
    std::vector<std::string> none;
    cw::ScenePrepared scene = cw::prepareSceneFile(kContent / "scenes" / "FreeMode.json");
    EXPECT_EQ(scene.errors, none);
    cw::ScenePrepared world = cw::prepareSceneFile(kContent / "resources" / "Environment.json");
    EXPECT_EQ(world.errors, none);
    cw::Content content = cw::Content::open(kContent);
    EXPECT_NE(std::find(content.buildList.begin(), content.buildList.end(), SceneId::FreeMode), content.buildList.end());

    FreeModeScene g;
    EXPECT_EQ(g.t.errorLines(), none);
    EXPECT_TRUE(g.environment()) << "the free-mode world is copied in";
    EXPECT_TRUE(g.shown("/Canvas/StartEnginePanel"));
    EXPECT_FALSE(g.shown("/Canvas/AllControlls"));
    EXPECT_FALSE(g.kinematic()) << "nothing in free mode releases the bus, so it must start free";
    EXPECT_LT(cw::distance(g.bus()->position(), g.at("/PlayerStartPoint")->position()), 0.01f);
}

// The data the code trusts: a drop-off for every pick-up, and a group that fits its passengers.
TEST(FreeModeSceneFile, EveryPickUpStopHasADropOffWhoseGroupFitsItsPassengers) {
    FreeModeScene g;
    FreeModeGameManager& fm = g.fm();
    ASSERT_GT(fm.PickUpPoints.size(), 1);
    ASSERT_EQ(fm.DropPoints.size(), fm.PickUpPoints.size());
    for (int n = 0; n < fm.PickUpPoints.size(); ++n) {
        SCOPED_TRACE("stop pair " + std::to_string(n));
        auto pick = fm.PickUpPoints[n]->getComponent<charcterAssignation>();
        auto drop = fm.DropPoints[n]->getComponent<charcterAssignation>();
        ASSERT_TRUE(pick && drop);
        EXPECT_TRUE(pick->isPickPoint);
        EXPECT_TRUE(drop->isDropPoint);
        const int waiting = pick->Charcters.size();
        EXPECT_GT(waiting, 0);
        // ParkingNo counts from 1 and Characters from 0, so ParkingNo 1 reads Characters[0]. Both
        // range checks are fatal because the lookup below would otherwise index outside the list.
        ASSERT_GE(drop->ParkingNo, 1);
        ASSERT_LE(drop->ParkingNo, fm.Characters.size());
        EXPECT_GE(fm.Characters[drop->ParkingNo - 1].CharactersInDropPoint.size(), waiting);
        EXPECT_GE(g.points().OuterPath.size(), waiting);
    }
}

// Several legs of real walking: every stop pair works, one stop at a time, without a warning.
TEST(FreeModeSceneFlow, StopsAlternateWithoutEndAndHomeBanksTheScore) {
    FreeModeScene g(5);
    PrefStore::SetInt(Keys::TotalEarning, 200);
    g.startDriving();
    std::set<int> pairs;
    for (int leg = 0; leg < 6; ++leg) {
        SCOPED_TRACE("leg " + std::to_string(leg));
        // Read before the bus stops, because the drop-off is matched against it later: pair 0 must
        // lead to "DropPoint1".
        const int pair = g.fm().i;
        pairs.insert(pair);
        ASSERT_TRUE(g.fm().isPickUp);
        // Has to be taken now, as TempPickPoint is empty once boarding is over.
        const int waiting = g.fm().TempPickPoint->getComponent<charcterAssignation>()->Charcters.size();
        g.stopIn(g.fm().TempPickPoint);
        ASSERT_TRUE(g.runUntil([&] { return g.points().counter == waiting; }, 15)) << "boarding did not finish";
        ASSERT_TRUE(g.runUntil([&] { return !g.kinematic(); }, 3));
        ASSERT_TRUE(g.fm().isDrop);
        EXPECT_TRUE(g.fm().TempPickPoint.empty());
        EXPECT_EQ(g.fm().TempDropPoint->name(), "DropPoint" + std::to_string(pair + 1));

        g.stopIn(g.fm().TempDropPoint);
        // Boarding left counter at the number of passengers, so alighting is over only when
        // counter is back at 0 and Character holds the whole group.
        ASSERT_TRUE(g.runUntil([&] { return g.points().Character.size() == waiting && g.points().counter == 0; }, 20))
            << "alighting did not finish";
        ASSERT_TRUE(g.runUntil([&] { return !g.kinematic(); }, 3));
        EXPECT_TRUE(g.fm().TempDropPoint.empty());
        EXPECT_TRUE(g.shown("/Canvas/AllControlls"));
    }
    EXPECT_GE(pairs.size(), 2u);

    static const std::set<std::string> scoring{"Coin", "Gift", "GreenDiamond", "BlueDiamond", "PurpleDiamond",
                                               "Star", "Prop"};
    cw::ObjectRef pickups = g.environment()->find("Pickups");
    int worth = 0;
    // The ids are copied first, so the loop does not walk the live child list while triggers act
    // on its items.
    for (auto id : std::vector<cw::ObjectId>(pickups->children())) {
        cw::ObjectRef item(id);
        // Pickups also holds the lake, tagged "Failed", whose trigger would end the run before the
        // score is banked.
        if (!scoring.count(item->tag())) continue;
        g.t.world.sendTriggerEnter(g.bus(), item);
        worth += 10;
    }
    ASSERT_GT(worth, 0);
    g.t.step();
    // Three scoring items would show "30". The exact match also means the six legs themselves
    // added nothing to the score.
    EXPECT_EQ(g.at("/Canvas/ScoreBar/ScoreTxt")->getComponent<cw::Text>()->text, std::to_string(worth));
    ASSERT_TRUE(g.press("/Canvas/AllControlls/PauseButton"));
    ASSERT_TRUE(g.press("/Canvas/pauseDialog/HomeButton"));
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 200 + worth);
    EXPECT_TRUE(g.runUntil([&] { return g.t.world.scenes().activeName() == SceneId::MainMenu; }, 4));
    EXPECT_EQ(g.t.warningLines(), std::vector<std::string>{});
    EXPECT_EQ(g.t.errorLines(), std::vector<std::string>{});
}

TEST(FreeModeSceneFlow, TheLakeEndsTheRunOnTheFailedPanel) {
    FreeModeScene g;
    g.startDriving();
    // A score above zero gives the TotalEarning check below its meaning: these 30 points must not
    // be banked when the run fails.
    g.points().Score = 30;
    cw::ObjectRef lake = g.environment()->find("Pickups/Lake");
    ASSERT_TRUE(lake);
    EXPECT_EQ(lake->tag(), "Failed");
    g.t.world.sendTriggerEnter(g.bus(), lake);
    EXPECT_TRUE(g.runUntil([&] { return g.t.world.scenes().activeName() == SceneId::GameOver; }, 1));
    EXPECT_TRUE(g.shown("/Canvas/LevelFailed"));
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 0);
    EXPECT_EQ(g.t.warningLines(), std::vector<std::string>{});
}

} // namespace
