/*
 * Sends a vehicle's contacts through the small scene and checks what they cost or earn. Collisions
 * with the obstacle take hearts until the third loses the level, while entering a goal's trigger
 * volume stops the vehicle and starts completion. Each test creates a world, sends contacts,
 * advances simulated time, then reads panels, stored values and recorded ads. Delays are checked
 * by stopping shortly before and shortly after the expected moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/parking/ParkingModeFixture.h"

using parkingtest::ParkingWorld;

// The fixture starts from Buttons, so reading Wheel shows that scene set-up made the change.
// Vehicle1 starts inactive; once activated beside a registered script, its whole object is gone a
// step later.
TEST(ParkingModeContactSetup, SelectsTheWheelAndKeepsTheFirstVehicleScript) {
    ParkingWorld p(0, 0);
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
    EXPECT_EQ(p.rec.app.sleepTimeout, -1);
    cw::Ref<Player_Lumbrix> first = Player_Lumbrix::plyerr_instance;
    EXPECT_TRUE(first.get() == p.find("/Vehicle0")->getComponent<Player_Lumbrix>().get());
    p.find("/Vehicle1")->setActive(true);
    p.step();
    EXPECT_FALSE(p.find("/Vehicle1"));
    EXPECT_TRUE(Player_Lumbrix::plyerr_instance == first);
}

TEST(ParkingModeContactHits, EachHitTakesAHeartAndTheThirdLosesTheLevel) {
    ParkingWorld p(1, 1);
    p.run(10.1);  // intro over: the vehicle camera is on
    p.gp().StartEngineClick();
    p.gp().Count();  // interior view
    const char* hearts[] = {"/Canvas/Heart1", "/Canvas/Heart2", "/Canvas/Heart3"};
    for (int k = 0; k < 2; ++k) {
        p.hit();
        SCOPED_TRACE("hit " + std::to_string(k + 1));
        EXPECT_EQ(p.rec.app.vibrations, k + 1);
        EXPECT_EQ(p.emojiPlays(), k + 1);
        // After hit k + 1 the hearts with a higher index remain: with k = 0, Heart1 is hidden
        // while Heart2 and Heart3 stay.
        for (int h = 0; h < 3; ++h) EXPECT_EQ(p.shown(hearts[h]), h > k);
        EXPECT_FALSE(p.shown("/Canvas/Youloss"));
        EXPECT_TRUE(p.shown("/Canvas/Ui"));
        p.run(Player_Lumbrix::kKnockGrace + 0.1);
    }
    p.hit();
    EXPECT_EQ(p.rec.app.vibrations, 3);
    EXPECT_EQ(p.emojiPlays(), 3);
    EXPECT_FALSE(p.shown("/Canvas/Heart3"));
    EXPECT_TRUE(p.shown("/Canvas/Youloss"));
    EXPECT_FALSE(p.shown("/Canvas/Ui"));
    EXPECT_TRUE(p.shown("/EndCam"));
    EXPECT_FALSE(p.shown("/RccCam"));
    EXPECT_TRUE(p.bodyShown());
    EXPECT_FALSE(p.interiorShown());
    EXPECT_FLOAT_EQ(p.drag(), 10.0f);
    EXPECT_FALSE(p.engineRunning()) << "a lost level's engine falls silent";

    // Counted from the third hit, the interstitial falls between 0.96 and 1.02 s, and the fail
    // panel between 3.90 and 4.00 s (1.02 + 1.0 + 1.88 = 3.90).
    p.run(0.96);
    EXPECT_EQ(p.rec.ads.count("interstitial"), 0);
    p.run(0.06);
    EXPECT_EQ(p.rec.ads.count("interstitial"), 1);
    p.run(1.0);
    p.hit();  // a fourth hit, past the grace, changes nothing
    EXPECT_EQ(p.rec.app.vibrations, 3);
    EXPECT_EQ(p.emojiPlays(), 3);
    p.run(1.88);
    EXPECT_FALSE(p.shown("/Canvas/FailPanel"));
    EXPECT_TRUE(p.shown("/Canvas/Youloss"));
    p.run(0.1);
    EXPECT_TRUE(p.shown("/Canvas/FailPanel"));
    EXPECT_FALSE(p.shown("/Canvas/Youloss"));
    EXPECT_EQ(p.rec.ads.count("interstitial"), 1);
    // The fourth hit still raises the counter, although the level is already lost and nothing else
    // reacts to it.
    EXPECT_EQ(p.gp().failcount, 4);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
}

// The contacts of one knock (a scrape, a bounce) cost one heart; the next knock after the grace
// costs the next.
TEST(ParkingModeContactHits, OneKnockCostsOneHeart) {
    ParkingWorld p(0, 0);
    p.gp().StartEngineClick();
    // The contacts fall at 0, 0.25, 0.5, 0.75 and 1.0 s. The full grace that follows the loop puts
    // the next hit past it whether the grace is counted from the first contact or from the last.
    for (int contact = 0; contact < 5; ++contact) {
        p.hit();
        p.run(0.25);
    }
    EXPECT_EQ(p.gp().failcount, 1);
    EXPECT_EQ(p.rec.app.vibrations, 1);
    EXPECT_FALSE(p.shown("/Canvas/Heart1"));
    EXPECT_TRUE(p.shown("/Canvas/Heart2"));
    EXPECT_FALSE(p.shown("/Canvas/Youloss"));
    p.run(Player_Lumbrix::kKnockGrace);
    p.hit();
    EXPECT_EQ(p.gp().failcount, 2);
    EXPECT_FALSE(p.shown("/Canvas/Heart2"));
}

TEST(ParkingModeContactHits, LossWithoutRamOkShowsNoInterstitial) {
    ParkingWorld p(0, 0);
    p.rec.ads.ram_ok = false;
    for (int k = 0; k < 3; ++k) p.knock();
    // The third knock has already run the grace plus 0.1 s, so subtracting both stops the clock
    // 4.1 s after the third hit, just past the fail panel's delay.
    p.run(4.1 - Player_Lumbrix::kKnockGrace - 0.1);
    EXPECT_TRUE(p.shown("/Canvas/FailPanel"));
    EXPECT_EQ(p.rec.ads.count("interstitial"), 0);
}

// The kind of contact matters as well as the tag: colliding with the goal does not complete, and
// entering the obstacle as a volume costs no heart. Six seconds outlast the 4.5 s completion, so a
// late reaction would show.
TEST(ParkingModeContactHits, OtherCollisionsAndVolumesDoNothing) {
    ParkingWorld p(0, 0);
    p.gp().StartEngineClick();
    p.hit("/Wall");
    p.hit("/Level0/LastPoint/Goal");
    p.enter("/OtherVolume");
    p.enter("/Obstacle");
    p.run(6);
    EXPECT_EQ(p.gp().failcount, 0);
    EXPECT_EQ(p.rec.app.vibrations, 0);
    EXPECT_TRUE(p.shown("/Canvas/Heart1"));
    EXPECT_TRUE(p.shown("/Canvas/Ui"));
    EXPECT_TRUE(p.shown("/Level0/LastPoint"));
    EXPECT_FLOAT_EQ(p.drag(), 0.01f);
    EXPECT_FALSE(p.shown("/Canvas/CompletePanel"));
    EXPECT_EQ(p.rec.ads.count("interstitial"), 0);
}

TEST(ParkingModeContactGoal, ReachingTheGoalStopsTheVehicleAndCompletesAfterFourAndAHalfSeconds) {
    ParkingWorld p(2, 1);
    p.run(10.1);
    p.gp().StartEngineClick();
    p.gp().Count();  // interior view
    // A balance that is not zero shows that the reward is added to it: 40 + 500 = 540.
    PrefStore::SetInt(Keys::TotalCash, 40);
    p.enter("/Level2/LastPoint/Goal");
    EXPECT_TRUE(p.shown("/Level2/LastPoint"));  // one frame later
    p.step();
    EXPECT_FALSE(p.shown("/Level2/LastPoint"));
    EXPECT_FALSE(p.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(p.drag(), 100.0f);
    EXPECT_TRUE(p.bodyShown());
    EXPECT_FALSE(p.interiorShown());
    EXPECT_TRUE(p.shown("/EndCam"));
    EXPECT_FALSE(p.shown("/RccCam"));
    EXPECT_TRUE(p.shown("/Vehicle1"));

    p.run(2.0);
    EXPECT_TRUE(p.shown("/Canvas/Congrates"));
    EXPECT_FALSE(p.shown("/Vehicle1"));
    p.run(0.44);
    EXPECT_EQ(p.rec.ads.count("interstitial"), 0);
    p.run(0.06);  // 2.5 s after entering
    EXPECT_EQ(p.rec.ads.count("interstitial"), 1);
    p.run(1.9);
    EXPECT_FALSE(p.shown("/Canvas/CompletePanel"));
    p.run(0.12);  // 4.5 s after entering
    EXPECT_TRUE(p.shown("/Canvas/CompletePanel"));
    EXPECT_EQ(PrefStore::GetInt("Levels2"), 1);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 540);
    // The event name ends in the level index, so level 2 gives "Level_NO_Mode_22" and level 0
    // gives "Level_NO_Mode_20".
    EXPECT_EQ(p.rec.analytics.count("Level_NO_Mode_22"), 1);
}

TEST(ParkingModeContactGoal, OneArrivalPaysOnceEvenWhenTheGoalIsReportedTwice) {
    ParkingWorld p(0, 0);
    p.enter("/Level0/LastPoint/Goal");
    p.enter("/Level0/LastPoint/Goal");  // a second collider of the same vehicle
    // the first completion hides the vehicles, which ends the other arrivals
    p.step();
    p.enter("/Level0/LastPoint/Goal");
    // Running past the 4.5 s completion gives any second arrival time to pay, which would leave
    // 1000 instead of 500.
    p.run(6);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
    EXPECT_EQ(p.rec.ads.count("interstitial"), 1);
    EXPECT_EQ(p.rec.analytics.count("Level_NO_Mode_20"), 1);
}

TEST(ParkingModeContactGoal, AGoalAfterTwoHitsStillCompletes) {
    ParkingWorld p(1, 0);
    p.knock();
    p.knock();
    p.enter("/Level1/LastPoint/Goal");
    p.run(4.6);
    EXPECT_TRUE(p.shown("/Canvas/CompletePanel"));
    EXPECT_FALSE(p.shown("/Canvas/FailPanel"));
    EXPECT_EQ(PrefStore::GetInt("Levels1"), 1);
    EXPECT_TRUE(p.shown("/Canvas/Heart3"));
}
