/*
 * Follows passengers from the end of their walk to what the level makes of it. An arrival changes
 * the bus's counter; when the group is complete the door closes, and 2.5 s later the bus is
 * released or the level is won or lost, depending on level index, score and whether this was the
 * drop-off. Paths are not walked to the end here: tests report arrivals through arrive or
 * CheckAllPassenger, or jump to the decision with PassengerInBus. They then classify the scene
 * with outcomeOf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/pickup/PickupFixture.h"

using pickuptest::Options;
using pickuptest::PickupWorld;

namespace {

charcterMovement& passenger(const cw::ObjectRef& p) { return *p->getComponent<charcterMovement>(); }

// The end of a boarding walk, as the path follower reports it.
void arrive(const cw::ObjectRef& p) { passenger(p).callOperation(p->getComponent<cw::PathFollower>()->endOperation); }

enum class Outcome { None, Released, Complete, Failed };

Outcome outcomeOf(PickupWorld& w) {
    // The result panels come first, so a finished level is reported as such even if the bus is
    // free to drive. Released needs both an unfrozen bus and visible controls.
    if (w.shown(w.congrats)) return Outcome::Complete;
    if (w.shown(w.youlos)) return Outcome::Failed;
    if (!w.body().isKinematic && w.shown(w.controls)) return Outcome::Released;
    return Outcome::None;
}

TEST(PassengerBoarding, DoorClosesAfterTheLastPassengerAndTheBusLeavesTwoAndAHalfSecondsLater) {
    PickupWorld w({.levelIndex = 2});
    w.standIn(w.pickStop, 2.1);
    ASSERT_TRUE(w.body().isKinematic);
    for (int k = 0; k < 2; ++k) {
        arrive(w.waitingPassengers[k]);
        EXPECT_TRUE(w.waitingPassengers[k]->parent() == w.bus) << "rides along";
        EXPECT_FALSE(w.door().getBool("CloseDoor"));
        w.run(0.5);
    }
    EXPECT_EQ(w.points().counter, 2);
    arrive(w.waitingPassengers[2]);
    EXPECT_EQ(w.points().counter, 3);
    EXPECT_EQ(w.points().TempCharacter.size(), 3);
    // Happens within the last arrival's own call, as no time has run since.
    EXPECT_TRUE(w.door().getBool("CloseDoor"));
    EXPECT_TRUE(w.rcc->getComponent<cw::ChaseCamera>()->TPSAutoReverse);
    // 2.4 s and then 2.6 s after the last arrival bracket the delay of 2.5 s.
    w.run(2.4);
    EXPECT_TRUE(w.body().isKinematic);
    EXPECT_FALSE(w.shown(w.controls));
    w.run(0.2);
    EXPECT_EQ(outcomeOf(w), Outcome::Released);
    EXPECT_TRUE(w.shown(w.pivot)) << "chase view back";
    EXPECT_FALSE(w.shown(w.stopView));
    // Set on release after a pick-up; the decision then treats the next stop as the drop-off.
    EXPECT_TRUE(w.points().isInFinish);
    EXPECT_FALSE(w.door().getBool("OpenDoor"));
    EXPECT_FALSE(w.door().getBool("CloseDoor"));
}

TEST(PassengerLevels, PickUpAndDropOffCompleteLevelThree) {
    PickupWorld w({.levelIndex = 2});
    w.points().Score = 40;
    w.standIn(w.pickStop, 2.1);
    for (auto& p : w.waitingPassengers)
        if (p) arrive(p);
    w.run(2.6);
    ASSERT_EQ(outcomeOf(w), Outcome::Released);
    ASSERT_TRUE(w.shown(w.dropStop));
    w.world().sendTriggerExit(w.bus, w.pickStop);

    w.standIn(w.dropStop, 2.1);
    // Passengers come out at 0, 0.5 and 1.0 s, so all three exist by now.
    w.run(1.1);
    ASSERT_EQ(w.points().Character.size(), 3);
    for (int k = 0; k < 3; ++k) {
        cw::ObjectRef out = w.points().Character[k];
        // Each one leaving lowers the counter, 3 to 2, 1 and 0, and the door closes with the last.
        passenger(out).CheckAllPassenger();
        EXPECT_FALSE(out->parent()) << "left the bus";
        EXPECT_EQ(w.points().counter, 2 - k);
        EXPECT_EQ(w.door().getBool("CloseDoor"), k == 2);
    }
    w.run(2.4);
    EXPECT_FALSE(w.shown(w.congrats));
    w.run(0.2);
    EXPECT_EQ(outcomeOf(w), Outcome::Complete);
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelComplete");
    // On a win the score set at the start, 40, becomes the earnings.
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), 40);
    EXPECT_EQ(w.t->warningLines(), std::vector<std::string>{});
    w.run(4.1);
    EXPECT_EQ(w.outcomes(SceneId::GameOver), 1);
}

TEST(PassengerLevels, LevelOneCompletesOnceThePassengersAreAboard) {
    // Both indices end at the pick-up: the wait that would release the bus elsewhere completes the
    // level here.
    for (int index : {0, 13}) {
        SCOPED_TRACE("level index " + std::to_string(index));
        PickupWorld w({.levelIndex = index, .pickAndDrop = false});
        w.standIn(w.pickStop, 2.1);
        for (auto& p : w.waitingPassengers)
            if (p) arrive(p);
        w.run(2.4);
        EXPECT_FALSE(w.shown(w.congrats));
        w.run(0.2);
        EXPECT_EQ(outcomeOf(w), Outcome::Complete);
    }
}

TEST(PassengerLevels, LevelTwoCompletesWhenTheFirstPassengerHasLeft) {
    PickupWorld w({.levelIndex = 1, .pickAndDrop = false});
    EXPECT_EQ(w.points().counter, 2);
    EXPECT_EQ(w.points().TotalPassenger, 2);
    w.dropStop->setActive(true);
    // No pick-up comes first, as this level starts with its two passengers already aboard.
    w.standIn(w.dropStop, 2.1);
    w.run(0.6);
    ASSERT_EQ(w.points().Character.size(), 2);
    passenger(w.points().Character[0]).CheckAllPassenger();
    // The first passenger alone takes the counter from 2 to 0, so the group counts as gone while
    // the second is still there.
    EXPECT_EQ(w.points().counter, 0);
    EXPECT_TRUE(w.door().getBool("CloseDoor"));
    EXPECT_TRUE(w.points().isInFinish);
    // The second passenger completes the group again and reports again.
    w.run(0.5);
    passenger(w.points().Character[1]).CheckAllPassenger();
    EXPECT_EQ(w.points().counter, 0);
    // 0.5 + 1.9 = 2.4 s since the first report, and 2.6 s after the next wait, so the first report
    // sets the time of the win.
    w.run(1.9);
    EXPECT_FALSE(w.shown(w.congrats));
    w.run(0.2);
    EXPECT_EQ(outcomeOf(w), Outcome::Complete);
    // Cleared so that a new write can be seen. The second report came 0.5 s after the first and
    // falls due at about 3.0 s, within the wait that follows.
    PrefStore::SetString(Keys::GameOver, "");
    w.run(0.5);
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelComplete") << "the second report writes the keys again";
    w.run(4);
    // Two reports still lead to a single scene change.
    EXPECT_EQ(w.outcomes(SceneId::GameOver), 1);
}

// What the group's end leads to, for every level index.
TEST(PassengerDecision, EachLevelIndexEndsItsStopByItsOwnRule) {
    for (int index = 0; index < 15; ++index) {
        for (bool finished : {false, true}) {
            for (int score : {60, 70}) {
                SCOPED_TRACE("index " + std::to_string(index) + (finished ? " drop-off" : " pick-up") + " score " +
                             std::to_string(score));
                PickupWorld w({.levelIndex = index});
                // The bus is held and the controls hidden by hand, as during a stop, so a release
                // can be told from nothing happening.
                w.body().isKinematic = true;
                w.controls->setActive(false);
                w.points().isInFinish = finished;
                w.points().Score = score;
                // Goes straight to the decision, without the door or the 2.5 s wait, so the
                // outcome is read with no time run.
                passenger(w.waitingPassengers[0]).PassengerInBus();
                Outcome want = Outcome::Complete;
                // Indices 0 and 13 complete in either phase. The others release the bus after the
                // pick-up and complete after the drop-off, except index 8, which then needs 70
                // points: 60 fails and exactly 70 wins.
                if (index != 0 && index != 13) {
                    if (!finished) want = Outcome::Released;
                    else if (index == 8 && score < 70) want = Outcome::Failed;
                }
                EXPECT_EQ(outcomeOf(w), want);
            }
        }
    }
}

// Checks the same score limit through a real stop at the bay, including the walkers and the delay.
TEST(PassengerDecision, LevelNineFailsAfterTheDropOffBelowSeventyPoints) {
    for (int score : {60, 70}) {
        PickupWorld w({.levelIndex = 8});
        w.points().Score = score;
        w.points().isInFinish = true;
        w.points().TotalPassenger = 3;
        w.points().counter = 3;
        w.dropStop->setActive(true);
        w.standIn(w.dropStop, 2.1);
        w.run(1.1);
        for (auto& p : w.points().Character.items()) passenger(p).CheckAllPassenger();
        w.run(2.6);
        EXPECT_EQ(PrefStore::GetString(Keys::GameOver), score >= 70 ? "LevelComplete" : "LevelFailed");
    }
}

TEST(PassengerScene, PassengersInThePickUpSceneFollowTheActiveBus) {
    PickupWorld w({.levelIndex = 0});
    EXPECT_TRUE(passenger(w.waitingPassengers[0]).Bus == w.bus);
}

TEST(PassengerScene, PassengersOutsideThePickUpSceneDecideNothing) {
    // This world holds a lone walker and no bus, so the lookup finds nothing. The decision must
    // then return quietly, without a warning.
    cwtest::TestWorld other([](cw::World& ow) {
        ow.create("Walker").addComponent<charcterMovement>();
    });
    auto walker = other.world.find("/Walker")->getComponent<charcterMovement>();
    EXPECT_TRUE(walker->Bus.empty());
    walker->PassengerInBus();
    EXPECT_EQ(other.warnings(), 0);
}

} // namespace
