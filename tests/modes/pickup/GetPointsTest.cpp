/*
 * Drives GetPoints through parking bays, gauges and tagged volumes, and checks what the player
 * sees and hears and how the level ends. The tests build their own PickupWorld, put the bus into a
 * bay with standIn or into a volume with enter, let time pass with run or step, and then read
 * pictures, recorded sounds, saved values and scene requests. Many waits come in pairs, one ending
 * shortly before an expected moment and one shortly after, so changing a delay in the game means
 * changing both halves of its pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/pickup/PickupFixture.h"

using pickuptest::Options;
using pickuptest::PickupWorld;

namespace {

// The recording covers the life of the world, so a count that is still 1 later on also proves that
// the clip was not played again.
int plays(const PickupWorld& w, const std::string& clip) {
    int n = 0;
    for (auto& p : w.t->rec.audio.plays) n += (p.clip == clip);
    return n;
}

// The passenger must carry a PathFollower, as its state is read straight from the component.
bool walking(const cw::ObjectRef& passenger) { return passenger->getComponent<cw::PathFollower>()->moving(); }

// ---- parking bays --------------------------------------------------------------

struct HeadingCase {
    float bus, target;
    bool stops;
    // A real heading difference is never negative, so -1 marks the rows where the value read by
    // the game is not checked.
    float difference = -1;  // the heading difference the game must read, when given
};

TEST(GetPointsStop, BusMustFaceTheBayWithinTwentyDegreesAndStandTwoSeconds) {
    // The bounds themselves stop: a difference of at most 20, or from 340 to 360. A heading
    // read back from a rotation carries float noise (20 reads 20.0000038), so the rows at the
    // bounds use pairs whose difference the game reads as exactly 20 or 340.
    const HeadingCase cases[] = {{15, 0, true},        {345, 0, true},       {25, 0, false},       {5, 350, true},
                                 {200, 0, false},      {1, 21, true, 20},    {5, 25, true, 20},    {340, 0, true, 340},
                                 {0, 340, true, 340},  {0, 21, false, 21},   {339, 0, false, 339}};
    for (const auto& c : cases) {
        SCOPED_TRACE("bus " + std::to_string(c.bus) + " bay " + std::to_string(c.target));
        PickupWorld w;
        w.pickTarget->setLocalEulerAngles({0, c.target, 0});
        // At 1.9 s the bus is still just short of the two seconds, so the warning or the progress
        // can be seen before the stop completes.
        w.standIn(w.pickStop, 1.9, c.bus);
        if (c.difference >= 0) {
            // The comparison is exact on purpose. A row at a bound proves something only if the
            // game really read 20 or 340, not a value slightly beside it.
            EXPECT_EQ(w.points().stableAngle, c.difference);
        }
        if (!c.stops) {
            EXPECT_TRUE(w.shown(w.wrongPark));
            EXPECT_FALSE(w.shown(w.parkingImg));
            EXPECT_FLOAT_EQ(w.fill(w.parkingImg), 0);
            EXPECT_FALSE(w.body().isKinematic);
            EXPECT_TRUE(w.shown(w.controls));
            // Three more seconds bring the total to 4.9, well over the two needed, so a badly
            // placed bus cannot get its passengers by waiting.
            w.standIn(w.pickStop, 3, c.bus);
            EXPECT_FALSE(walking(w.waitingPassengers[0]));
            continue;
        }
        // Stopping: controls hidden, bus frozen, progress nearly full.
        EXPECT_FALSE(w.shown(w.wrongPark));
        EXPECT_TRUE(w.shown(w.parkingImg));
        // The fill is the share of the two seconds already stood: 1.9 / 2 = 0.95, give or take a
        // frame.
        EXPECT_NEAR(w.fill(w.parkingImg), 0.95f, 0.011f);
        EXPECT_TRUE(w.body().isKinematic);
        EXPECT_FALSE(w.shown(w.controls));
        EXPECT_FALSE(w.rcc->getComponent<cw::ChaseCamera>()->TPSAutoReverse);
        EXPECT_TRUE(w.t->logged("parkingenter"));
        EXPECT_FALSE(walking(w.waitingPassengers[0]));

        // This brings the total to 2.04 s, just past the mark. From here the stop is complete: the
        // progress is cleared, the door opens and the view changes to the stop camera.
        w.standIn(w.pickStop, 0.14, c.bus);
        EXPECT_FLOAT_EQ(w.fill(w.parkingImg), 0);
        EXPECT_TRUE(w.door().getBool("OpenDoor"));
        EXPECT_EQ(plays(w, "door"), 1);
        EXPECT_FALSE(w.shown(w.pivot)) << "chase view hidden";
        EXPECT_TRUE(w.shown(w.stopView));
        EXPECT_FALSE(w.pickStop->getComponent<cw::BoxCollider>()->enabled());
        EXPECT_FALSE(w.shown(w.plane1));
        EXPECT_FALSE(w.shown(w.marker1));
        EXPECT_TRUE(w.shown(w.dropStop)) << "pick-and-drop level shows its drop-off bay";
        EXPECT_EQ(w.points().TotalPassenger, 3);
        for (int k = 0; k < 3; ++k) {
            auto walker = w.waitingPassengers[k]->getComponent<cw::PathFollower>();
            EXPECT_TRUE(walker->moving());
            // Being in motion is not enough: the three passengers must follow the boarding path
            // that ends at the bus door.
            EXPECT_TRUE(walker->pathContainer == w.boardPath->getComponent<cw::PathContainer>());
        }
        EXPECT_FALSE(w.pickStop->getComponent<cw::MinimapMarker>()) << "used bay loses its marker";
    }
}

TEST(GetPointsStop, MovingBusMakesNoStop) {
    PickupWorld w;
    w.standIn(w.pickStop, 3, 0, 1.5f);
    EXPECT_FALSE(w.shown(w.parkingImg));
    EXPECT_FALSE(w.shown(w.wrongPark));
    EXPECT_FALSE(w.body().isKinematic);
    // Time in the bay is counted even while the bus moves, 150 for three seconds or 50 a second.
    // What holds back the stop is the movement, not a counter that stands still.
    EXPECT_EQ(w.points().parkingcounter, 150);
}

TEST(GetPointsStop, LeavingTheBayHidesTheWarningAndTheProgress) {
    PickupWorld w;
    // Half a second at 25 degrees brings up the warning, then 0.6 s at 0 degrees brings up the
    // progress at about 0.6 / 2 = 0.3. The ASSERT lines make sure there was something to hide
    // before the bus leaves.
    w.standIn(w.pickStop, 0.5, 25);
    ASSERT_TRUE(w.shown(w.wrongPark));
    w.standIn(w.pickStop, 0.6, 0);
    ASSERT_TRUE(w.shown(w.parkingImg));
    ASSERT_GT(w.fill(w.parkingImg), 0.2f);
    w.world().sendTriggerExit(w.bus, w.pickStop);
    EXPECT_FALSE(w.shown(w.wrongPark));
    EXPECT_FALSE(w.shown(w.parkingImg));
    EXPECT_FLOAT_EQ(w.fill(w.parkingImg), 0);
}

TEST(GetPointsStop, FinishedBayDoesNotStopTheBusAgain) {
    PickupWorld w;
    w.standIn(w.pickStop, 2.1);
    ASSERT_EQ(plays(w, "door"), 1);
    // Five more seconds would be enough for two further stops, so a second door sound would show
    // that the bay had started over.
    w.standIn(w.pickStop, 5);
    EXPECT_EQ(plays(w, "door"), 1);
    EXPECT_FLOAT_EQ(w.fill(w.parkingImg), 0);
    EXPECT_TRUE(w.body().isKinematic) << "still waiting for its passengers";
}

TEST(GetPointsStop, PickUpOnlyLevelKeepsItsDropOffBayHidden) {
    // Same stop as on a pick-and-drop level, with just the option changed: passengers still board,
    // but no drop-off bay appears.
    PickupWorld w({.levelIndex = 0, .pickAndDrop = false});
    w.standIn(w.pickStop, 2.1);
    EXPECT_TRUE(walking(w.waitingPassengers[0]));
    EXPECT_FALSE(w.shown(w.dropStop));
}

// Drop-off groups: one passenger every 0.5 s, all at once in level 15.
TEST(GetPointsStop, DropOffSendsTheGroupOutAlongTheOuterPaths) {
    struct Case {
        int index;
        std::vector<int> created;  // after the stop, then every 0.5 s
    };
    // Counts are read at 0, 0.5, 1 and 1.5 s after the stop. Index 2 grows by one each time up to
    // the three on board, index 14 has all three at once, and indexes 0 and 13 create nobody.
    const Case cases[] = {{2, {1, 2, 3, 3}}, {14, {3, 3, 3, 3}}, {0, {0, 0, 0, 0}}, {13, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.index));
        PickupWorld w({.levelIndex = c.index});
        // The pick-up is skipped here, so the state it would leave is set by hand: the bay shown
        // and three passengers counted on board.
        w.dropStop->setActive(true);
        w.points().TotalPassenger = 3;
        w.points().counter = 3;
        w.standIn(w.dropStop, 2.02);
        EXPECT_FALSE(w.shown(w.plane2));
        EXPECT_FALSE(w.shown(w.marker2));
        for (size_t k = 0; k < c.created.size(); ++k) {
            EXPECT_EQ(w.points().Character.size(), c.created[k]) << "at " << 0.5 * static_cast<double>(k) << " s";
            w.run(0.5);
        }
        // Passenger k takes outer path k, so the order in which they are created decides their way
        // out. On the levels that create nobody this loop has nothing to check.
        for (int k = 0; k < w.points().Character.size(); ++k) {
            cw::ObjectRef p = w.points().Character[k];
            EXPECT_TRUE(p->parent() == w.bus);
            EXPECT_EQ(p->localPosition(), w.characterPoint->localPosition());
            auto walker = p->getComponent<cw::PathFollower>();
            EXPECT_TRUE(walker->moving());
            EXPECT_TRUE(walker->pathContainer == w.outer[k]->getComponent<cw::PathContainer>());
        }
    }
}

// ---- gauges -----------------------------------------------------------------------

TEST(GetPointsHealth, TenthHurdleEmptiesHealthAndFailsTheLevelOnce) {
    PickupWorld w({.levelIndex = 12});
    cw::GameObject& hurdle = w.world().create("Barrier");
    hurdle.setTag("Hurdle");
    // The wall has no Hurdle tag and must cost no health, which shows that the tag counts and not
    // the collision itself.
    cw::GameObject& wall = w.world().create("Wall");
    w.world().sendCollisionEnter(w.bus, wall.ref());
    EXPECT_FLOAT_EQ(w.fill(w.health), 1);
    // Nine hits take the gauge to about 1 - 0.9 = 0.1, so the level must still be running.
    for (int k = 1; k <= 9; ++k) {
        w.world().sendCollisionEnter(w.bus, hurdle.ref());
        EXPECT_NEAR(w.fill(w.health), 1 - 0.1f * static_cast<float>(k), 1e-5f);
        EXPECT_GT(w.fill(w.health), 0);
    }
    w.run(1);
    EXPECT_FALSE(w.shown(w.youlos));
    w.world().sendCollisionEnter(w.bus, hurdle.ref());
    // Ten float steps of 0.1 need not add up to exactly 1, so the gauge is compared with a plain 0
    // to rule out a small remainder on either side.
    EXPECT_EQ(w.fill(w.health), 0);
    w.step(0.02);  // the gauge is read in this frame
    // The failure is due 0.1 s after the empty gauge is noticed. This step ends at 0.06 s and the
    // later one at 0.12 s, and the hit between them must not push the failure back.
    w.step(0.06);
    EXPECT_FALSE(w.shown(w.youlos)) << "fails 0.1 s after the gauge empties";
    w.world().sendCollisionEnter(w.bus, hurdle.ref());
    EXPECT_EQ(w.fill(w.health), 0);
    w.step(0.06);
    EXPECT_TRUE(w.shown(w.youlos));
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelFailed");
    // Five seconds leave time for a second failure to come through, so one request proves that the
    // extra hit started no other.
    w.run(5);
    EXPECT_EQ(w.outcomes(SceneId::GameOver), 1);
}

TEST(GetPointsFuel, TankWarnsAtSeventySecondsAndFailsAtOneHundred) {
    PickupWorld w({.levelIndex = 3});
    // The checks fall at 69.5, 70.5, 99.5 and 100.5 s, half a second to either side of the warning
    // and of the empty tank.
    w.run(69.5);
    EXPECT_FALSE(w.shown(w.outOfFuel));
    w.run(1);
    EXPECT_TRUE(w.shown(w.outOfFuel));
    w.run(29);
    EXPECT_GT(w.fill(w.fuel), 0);
    EXPECT_FALSE(w.shown(w.youlos));
    w.run(1);
    EXPECT_EQ(w.fill(w.fuel), 0);
    EXPECT_TRUE(w.shown(w.youlos));
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelFailed");
}

TEST(GetPointsFuel, FuelVolumeRefillsTheTank) {
    PickupWorld w({.levelIndex = 3});
    w.run(80);
    ASSERT_TRUE(w.shown(w.outOfFuel));
    cw::ObjectRef pump = w.volume("Fuel");
    w.enter(pump);
    EXPECT_FALSE(w.shown(pump));
    EXPECT_FLOAT_EQ(w.fill(w.fuel), 1);
    EXPECT_FALSE(w.shown(w.outOfFuel));
    EXPECT_TRUE(w.shown(w.tankFull));
    EXPECT_TRUE(w.shown(w.wellDone));
    w.run(2.1);
    EXPECT_FALSE(w.shown(w.tankFull));
    EXPECT_FALSE(w.shown(w.wellDone));
    // Without the refill the tank would run dry 20 s after the pump. With it, about 32 s have been
    // used since, still far from the 70 s at which the warning returns.
    w.run(30);
    EXPECT_FALSE(w.shown(w.youlos));
    EXPECT_FALSE(w.shown(w.outOfFuel));
}

TEST(GetPointsFuel, TankRunningDryAfterCompletionDoesNotTurnTheWinIntoAFailure) {
    PickupWorld w({.levelIndex = 3});
    w.run(99.5);
    ASSERT_FALSE(w.shown(w.youlos));
    // The level is won with half a second of fuel left. The tank then empties during the 3.9 s
    // that follow, and the saved result must stay LevelComplete.
    w.gp().LevelComplete();
    w.run(3.9);
    EXPECT_FALSE(w.shown(w.youlos));
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelComplete");
}

TEST(GetPointsFuel, LevelsWithoutFuelConsumptionKeepAFullTank) {
    PickupWorld w({.levelIndex = 2});
    // A consuming level fails at 100 s, so 110 s would be enough to empty the tank if it were used
    // here.
    w.run(110);
    EXPECT_FLOAT_EQ(w.fill(w.fuel), 1);
    EXPECT_FALSE(w.shown(w.youlos));
}

// ---- tagged volumes ---------------------------------------------------------------

TEST(GetPointsVolumes, PropsCycleThroughTheThreeSpellEffects) {
    PickupWorld w;
    // The fourth pick-up returns to effect 0, which shows that the choice wraps round after the
    // third.
    const int expected[] = {0, 1, 2, 0};
    for (int k = 0; k < 4; ++k) {
        cw::ObjectRef prop = w.volume("Prop");
        w.enter(prop);
        EXPECT_FALSE(w.shown(prop));
        EXPECT_TRUE(w.shown(w.coinImg));
        EXPECT_EQ(w.points().Score, 10 * (k + 1));
        for (int e = 0; e < 3; ++e) EXPECT_EQ(w.shown(w.spell[e]), e == expected[k]) << "pick-up " << k;
        // The spell effect is gone by 1.6 s but the coin picture stays until some time before 2.6
        // s. They end separately, so both are checked at each point.
        w.run(1.6);
        EXPECT_FALSE(w.shown(w.spell[expected[k]]));
        EXPECT_TRUE(w.shown(w.coinImg));
        w.run(1);
        EXPECT_FALSE(w.shown(w.coinImg));
    }
    EXPECT_EQ(plays(w, "collect"), 0) << "props make no sound";
}

TEST(GetPointsVolumes, GiftsAndDiamondsScoreWithTheirOwnEffect) {
    struct Case {
        const char* tag;
        // A pointer to a PickupWorld field lets a row name its effect before any world exists. It
        // is resolved later as w.*c.effect, on the world built for that row.
        cw::ObjectRef PickupWorld::*effect;
    };
    const Case cases[] = {{"Gift", &PickupWorld::giftFx},       {"GreenDiamond", &PickupWorld::greenFx},
                          {"BlueDiamond", &PickupWorld::blueFx}, {"PurpleDiamond", &PickupWorld::purpleFx},
                          {"Star", &PickupWorld::starFx}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        PickupWorld w;
        cw::ObjectRef gift = w.volume(c.tag);
        w.enter(gift);
        EXPECT_FALSE(w.shown(gift));
        EXPECT_EQ(w.points().Score, 10);
        EXPECT_EQ(plays(w, "collect"), 1);
        EXPECT_TRUE(w.shown(w.*c.effect));
        EXPECT_TRUE(w.shown(w.coinImg));
        // These effects are already gone at 1.1 s, sooner than the spell effects, while the coin
        // picture again lasts into the third second.
        w.run(1.1);
        EXPECT_FALSE(w.shown(w.*c.effect));
        EXPECT_TRUE(w.shown(w.coinImg));
        w.run(1.5);
        EXPECT_FALSE(w.shown(w.coinImg));
        EXPECT_EQ(w.gp().ScoreTxt->text, "10");
    }
}

TEST(GetPointsVolumes, CoinShowsTheCameraTargetsCoinEffect) {
    PickupWorld w;
    cw::ObjectRef coin = w.volume("Coin");
    w.enter(coin);
    EXPECT_FALSE(w.shown(coin));
    EXPECT_EQ(w.points().Score, 10);
    // A coin has two pictures of its own besides the shared coin image, and no sound, unlike gifts
    // and diamonds.
    EXPECT_TRUE(w.shown(w.coinFx));
    EXPECT_TRUE(w.shown(w.coinView));
    EXPECT_TRUE(w.shown(w.coinImg));
    w.run(1.6);
    EXPECT_FALSE(w.shown(w.coinView));
    EXPECT_TRUE(w.shown(w.coinImg));
    w.run(1);
    EXPECT_FALSE(w.shown(w.coinImg));
    EXPECT_EQ(plays(w, "collect"), 0);
}

TEST(GetPointsVolumes, HealthPackRaisesTheGauge) {
    PickupWorld w;
    w.setFill(w.health, 0.5f);
    cw::ObjectRef pack = w.volume("Health");
    w.enter(pack);
    EXPECT_FALSE(w.shown(pack));
    // A pack adds 0.15, so 0.5 becomes 0.65. Three more would give 0.8, 0.95 and 1.1, and the last
    // is cut to a full gauge of 1.
    EXPECT_NEAR(w.fill(w.health), 0.65f, 1e-6f);
    EXPECT_EQ(plays(w, "collect"), 1);
    EXPECT_TRUE(w.shown(w.spell[0]));
    w.run(1.6);
    EXPECT_FALSE(w.shown(w.spell[0]));
    w.enter(w.volume("Health"));
    w.enter(w.volume("Health"));
    w.enter(w.volume("Health"));
    EXPECT_FLOAT_EQ(w.fill(w.health), 1) << "gauge stops at full";
}

TEST(GetPointsVolumes, TimePickupAddsTenSecondsToTheLevelTimer) {
    PickupWorld w({.levelIndex = 10, .totalTime = 5});
    ASSERT_TRUE(w.gp().isStart);
    float before = w.gp().TotalTime;
    cw::ObjectRef clock = w.volume("Time");
    w.enter(clock);
    EXPECT_NEAR(w.gp().TotalTime, before + 10, 1e-4f);
    EXPECT_EQ(plays(w, "collect"), 1);
    EXPECT_TRUE(w.shown(w.spell[0]));
    // The volume is removed by the end of the frame, after which its reference tests false. The
    // same frame takes the timer a little below 15, so the text drops the fraction and reads
    // 14Sec.
    w.step();
    EXPECT_FALSE(clock) << "the volume is used up";
    EXPECT_EQ(w.gp().timeRemaning->text, "14Sec");
    // Eight seconds lie between the old limit of 5 s and the new one of about 15 s, so a result
    // scene here would mean the added time was lost.
    w.run(8);
    EXPECT_EQ(w.outcomes(SceneId::GameOver), 0) << "5 s would have run out by now";
}

TEST(GetPointsVolumes, BombShakesTheCameraFreezesTheBusAndFailsAfterThreeAndAHalfSeconds) {
    PickupWorld w;
    // The bomb is placed away from the origin, so the blast effect passes the position check only
    // if it was moved to the bomb.
    cw::ObjectRef bomb = w.volume("Bomb", {12, 0, 40});
    w.enter(bomb);
    EXPECT_FALSE(w.shown(bomb));
    EXPECT_EQ(plays(w, "blast"), 1);
    EXPECT_TRUE(w.mainCam->getComponent<CameraShake>()->enabled());
    EXPECT_TRUE(w.body().isKinematic);
    EXPECT_TRUE(w.shown(w.blastFx));
    EXPECT_EQ(w.blastFx->position(), (cw::Vec3{12, 0, 40}));
    // The lose panel must be absent at 3.4 s and present at 3.6 s, to either side of the 3.5 s
    // delay.
    w.run(3.4);
    EXPECT_FALSE(w.shown(w.youlos));
    w.run(0.2);
    EXPECT_TRUE(w.shown(w.youlos));
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelFailed");
}

TEST(GetPointsVolumes, TimePickupInFreeModeChangesNoTimer) {
    PickupWorld w({.levelIndex = 10, .totalTime = 50});
    // Free mode takes away just the time bonus: the sound and the spell effect still come as on a
    // normal pick-up.
    w.points().isBusInFreeMode = true;
    float before = w.gp().TotalTime;
    w.enter(w.volume("Time"));
    EXPECT_FLOAT_EQ(w.gp().TotalTime, before);
    EXPECT_EQ(plays(w, "collect"), 1);
    EXPECT_TRUE(w.shown(w.spell[0]));
}

TEST(GetPointsCameraShake, ShakesAroundItsRestingPlaceUntilTheDurationRunsOut) {
    PickupWorld w;
    auto& shake = *w.mainCam->getComponent<CameraShake>();
    // The resting place is not the origin, so a shake that put the camera back at zero would be
    // noticed.
    const cw::Vec3 rest{0.5f, 1, -2};
    w.mainCam->setLocalPosition(rest);
    w.run(0.5);
    EXPECT_EQ(w.mainCam->localPosition(), rest) << "disabled until the bomb";
    shake.setEnabled(true);
    // One frame's offset may happen to be tiny, so it is enough that some frame out of the forty
    // moves more than 0.01. The upper limit, by contrast, holds for every frame.
    bool moved = false;
    for (int k = 0; k < 40; ++k) {
        w.step();
        float off = cw::distance(w.mainCam->localPosition(), rest);
        EXPECT_LE(off, shake.shakeAmount + 1e-4f);
        moved = moved || off > 0.01f;
    }
    EXPECT_TRUE(moved);
    w.run(0.3);
    // The remaining time must end at exactly 0 and not below, and the camera must be back at its
    // starting place with no offset left over.
    EXPECT_EQ(shake.shakeDuration, 0);
    EXPECT_EQ(w.mainCam->localPosition(), rest);
}

TEST(GetPointsVolumes, FailVolumeEndsTheLevelAtOnce) {
    PickupWorld w;
    // A score of 30 is given first to show that a failed level pays nothing: the saved earning is
    // still 0.
    w.points().Score = 30;
    cw::ObjectRef edge = w.volume("Failed");
    w.enter(edge);
    EXPECT_FALSE(w.shown(edge));
    EXPECT_TRUE(w.shown(w.youlos));
    EXPECT_FALSE(w.shown(w.controls));
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelFailed");
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), 0);
    w.run(4.1);
    EXPECT_EQ(w.outcomes(SceneId::GameOver), 1);
}

TEST(GetPointsVolumes, RefuelMessageClearsWithoutAnySpellShown) {
    PickupWorld w;
    // The refuel message is cleared while no spell effect is showing. Nothing may be switched on
    // by that, and no warning may be logged.
    w.enter(w.volume("Fuel"));
    w.run(2.1);
    EXPECT_FALSE(w.shown(w.tankFull));
    for (auto& s : w.spell) EXPECT_FALSE(w.shown(s));
    EXPECT_EQ(w.t->warnings(), 0);
}

TEST(GetPointsVolumes, UntaggedVolumeChangesNothing) {
    PickupWorld w;
    // A tag that GetPoints does not know must leave the volume in place, so it is neither hidden
    // nor scored.
    cw::ObjectRef plain = w.volume("Untagged");
    w.enter(plain);
    EXPECT_TRUE(w.shown(plain));
    EXPECT_EQ(w.points().Score, 0);
    EXPECT_FALSE(w.shown(w.coinImg));
}

} // namespace
