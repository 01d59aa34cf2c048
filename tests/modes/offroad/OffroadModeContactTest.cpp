/*
 * Checks what the offroad vehicle's contact script does when the vehicle enters or leaves a tagged
 * volume or hits something. Each test builds an `OffroadWorld`, sends the contact by the object's
 * path and then follows the timed sequence through drag, visible objects and saved keys. Drag
 * shows whether the vehicle is held, and `live` whether a volume can still be used. Volumes differ
 * in both respects: some are spent on first contact and some work again, and the drag left at the
 * end is not the same for all.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/offroad/OffroadModeFixture.h"

using offroadtest::OffroadWorld;

namespace {

// Counts by each note's own active flag; a true flag adds 1.
int notesShown(OffroadWorld& m) {
    int n = 0;
    for (int k = 0; k < 5; ++k) n += m.pl().Note[k]->activeSelf();
    return n;
}

} // namespace

// Distance and height grow with the vehicle index, so the camera's values show that they come from
// the chosen vehicle. The static instance must point to that same vehicle's script.
TEST(OffroadModeContactSetup, FlagCameraAndInstanceOfTheChosenVehicle) {
    for (int v = 0; v < offroadtest::kVehicles; ++v) {
        SCOPED_TRACE(v);
        OffroadWorld m(1, v);
        EXPECT_EQ(m.pl().image->sprite.name, "flag0");
        auto cam = m.find("/RccCam")->getComponent<cw::ChaseCamera>();
        EXPECT_FLOAT_EQ(cam->TPSDistance, 7.0f + static_cast<float>(v));
        EXPECT_FLOAT_EQ(cam->TPSHeight, 2.0f + static_cast<float>(v));
        EXPECT_EQ(Player::instance.get(), &m.pl());
    }
}

// The door opens about one second after the stop and is closed again 7 s after it, when the button
// appears. The vehicle stays held with drag 50, and the stop cannot be used twice.
TEST(OffroadModeContactStops, PassengerStopOpensTheDoorAndOffersTheCloseButton) {
    OffroadWorld m(2, 0);
    m.enter("/Stop");
    EXPECT_FLOAT_EQ(m.drag(), 50);
    EXPECT_FALSE(m.shown("/Stop/C0"));
    EXPECT_TRUE(m.shown("/Stop/C1"));
    EXPECT_FALSE(m.shown("/Stop/C2"));
    EXPECT_FALSE(m.shown("/Canvas/Ui"));
    EXPECT_FALSE(m.live("/Stop"));
    auto door = m.find("/Vehicle0/Door")->getComponent<cw::Animator>();
    m.run(0.96);
    EXPECT_FALSE(door->getBool("doorOpen"));
    m.run(0.06);
    EXPECT_TRUE(door->getBool("doorOpen"));
    // Starts 1.02 s after the contact, so the later checks fall at 6.92 and 7.02 s.
    modetest::expectBeats(m, {{0, {{"/Board0_2", true}, {"/Board0_1", false}}},
                              {5.9, {{"/Canvas/DoorClose", false}}},
                              {0.1, {{"/Canvas/DoorClose", true}}}});
    EXPECT_FALSE(door->getBool("doorOpen"));
    m.run(10);
    EXPECT_FLOAT_EQ(m.drag(), 50);  // held until the close-door button
}

// Unlike the passenger stop, this one stays live after use. Counted from the contact, the checks
// fall at 4.04, 7.04 and 9.04 s. The celebration ends by itself, but the complete panel does not
// open without the button.
TEST(OffroadModeContactStops, DropOffStopShowsPassengersAndCloseButton) {
    OffroadWorld m(1, 1);
    m.enter("/DropStop");
    EXPECT_FLOAT_EQ(m.drag(), 50);
    EXPECT_TRUE(m.live("/DropStop"));
    auto door = m.find("/Vehicle1/Door")->getComponent<cw::Animator>();
    m.run(2.04);
    EXPECT_TRUE(door->getBool("doorOpen"));
    modetest::expectBeats(m, {{2, {{"/Drop1_1", true}}},
                              {3, {{"/Canvas/DropDoorClose", true}, {"/Celebration", true}}},
                              {2, {{"/Celebration", false}, {"/Canvas/CompletePanel", false}}}});
}

TEST(OffroadModeContactStops, RefuellingCompletesAfterTenSeconds) {
    OffroadWorld m(1, 0);
    m.enter("/Pump");
    EXPECT_FLOAT_EQ(m.drag(), 10);
    // The times add up to 5.04, 9.94 and 10.04 s, so the panel is due at 10 s. Drag stays at 10,
    // as the level is over by then.
    modetest::expectBeats(m, {{0, {{"/Canvas/Filling", true}, {"/Pump/C0", false}}},
                              {5.04, {{"/Canvas/Filling", false}, {"/Canvas/Fade", true}}},
                              {4.9, {{"/Canvas/CompletePanel", false}}},
                              {0.1, {{"/Canvas/CompletePanel", true}}}});
    EXPECT_FLOAT_EQ(m.drag(), 10);
}

TEST(OffroadModeContactFinish, CompletionPointRunsTwiceWhenEnteredTwice) {
    OffroadWorld m(1, 0, [](OffroadWorld&) { PrefStore::SetInt(Keys::Unlockedlevels, 1); });
    // Three coins at 100 each make the 300 expected below.
    for (const char* c : {"/Coin", "/Coin2", "/Coin3"}) m.enter(c);
    m.enter("/Finish");
    EXPECT_FLOAT_EQ(m.drag(), 8);
    EXPECT_TRUE(m.shown("/Celebration"));
    EXPECT_FALSE(m.shown("/Canvas/Ui"));
    m.run(1.04);
    EXPECT_TRUE(m.shown("/Canvas/Fade"));
    m.run(2);
    EXPECT_EQ(m.rec.ads.count("interstitial"), 1);
    m.run(2.9);
    EXPECT_FALSE(m.shown("/Canvas/CompletePanel"));
    m.run(0.1);
    EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));
    EXPECT_EQ(m.text("/Canvas/Earn0"), "300");
    EXPECT_EQ(m.text("/Canvas/Total0"), "350");
    EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 300);
    EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevels), 2);
    // The finish is not used up. A second entry repeats the whole sequence and credits the same
    // 300 again, giving 600, but the unlock count stays 2 because level 1 is no longer the highest
    // one reached.
    m.enter("/Finish");
    // The panel comes about 6 s after entry, so this waits for the second sequence to end.
    m.run(6.1);
    EXPECT_EQ(m.rec.ads.count("interstitial"), 2);
    EXPECT_EQ(m.rec.log.count("Level Completed"), 2);
    EXPECT_EQ(m.rec.analytics.count("completed_offroad level_no=1"), 2);
    EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 600);
    EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevels), 2);
}

// The volume is spent at once, while the panel follows about two seconds later.
TEST(OffroadModeContactFail, FailVolumeIsUsedUp) {
    OffroadWorld m(1, 0);
    m.enter("/FailVolume");
    EXPECT_FALSE(m.live("/FailVolume"));
    EXPECT_TRUE(m.logged("Level fail"));
    m.run(2.1);
    EXPECT_TRUE(m.shown("/Canvas/FailedPanel"));
}

TEST(OffroadModeContactCollect, EachCollectableIsWorthOneHundredWithItsNotices) {
    struct Row { const char* volume; const char* notices[2]; };
    // A null second entry means one notice. The diamond is the only row with two, as it also shows
    // the coin notice.
    const Row rows[] = {{"/Gift", {"GiftNotice0", nullptr}}, {"/Diamond", {"CoinNotice0", "DiamondNotice0"}},
                        {"/Coin", {"CoinNotice0", nullptr}}, {"/Heart", {"HeartNotice0", nullptr}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.volume);
        OffroadWorld m(1, 0);
        m.enter(r.volume);
        EXPECT_EQ(m.pl().coinsCount, 100);
        EXPECT_EQ(m.text("/Canvas/Coins0"), "100");
        EXPECT_FALSE(m.shown(std::string(r.volume) + "/C0"));
        EXPECT_TRUE(m.shown(std::string(r.volume) + "/C1"));
        EXPECT_FALSE(m.live(r.volume));
        int shown = 0;
        // All four notices are checked for each row, so one that appears without reason fails as
        // well.
        for (const char* n : {"GiftNotice0", "DiamondNotice0", "CoinNotice0", "HeartNotice0"}) {
            const bool expected = (r.notices[0] && std::string(n) == r.notices[0]) ||
                                  (r.notices[1] && std::string(n) == r.notices[1]);
            EXPECT_EQ(m.shown(std::string("/Canvas/") + n), expected) << n;
            shown += expected;
        }
        // Guards the table itself: a misspelt notice name would match none of the four and leave
        // the count at 0.
        EXPECT_GE(shown, 1);
        // The notice goes off between 1.76 and 1.82 s.
        m.run(1.76);
        EXPECT_TRUE(m.shown(std::string("/Canvas/") + r.notices[0]));
        m.run(0.06);
        EXPECT_FALSE(m.shown(std::string("/Canvas/") + r.notices[0]));
        EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 0);  // credited only when the level ends
    }
}

// `wait` is the length of the scene in seconds, `skip` whether it offers the skip button, and
// `usedUp` whether the volume is spent. The follow camera stays on throughout.
TEST(OffroadModeContactCameras, CutScenesHoldTheVehicleForTheirTime) {
    struct Row { const char* volume; const char* camera; float wait; bool skip; bool usedUp; };
    const Row rows[] = {{"/Cut9", "/L9Cam", 20, true, true},      {"/Cut8", "/L8CamCut", 12, false, false},
                        {"/Village", "/VillageCam", 8, false, false}, {"/Ten", "/Cam101", 8, false, false},
                        {"/High", "/Cam102", 12, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.volume);
        OffroadWorld m(1, 0);
        m.enter(r.volume);
        m.step();
        EXPECT_TRUE(m.shown("/Canvas/Shutter"));
        EXPECT_TRUE(m.shown(r.camera));
        EXPECT_EQ(m.shown("/Canvas/SkipButton"), r.skip);
        EXPECT_FLOAT_EQ(m.drag(), 8);
        EXPECT_FALSE(m.shown("/Canvas/Ui"));
        EXPECT_TRUE(m.shown("/RccCam"));
        EXPECT_EQ(m.live(r.volume), !r.usedUp);
        // With the step above this reaches `wait` - 0.08 s, and the next run `wait` + 0.06 s: for
        // the 20 s scene, 19.92 and 20.06.
        m.run(r.wait - 0.1);
        EXPECT_TRUE(m.shown(r.camera));
        m.run(0.14);
        EXPECT_FALSE(m.shown(r.camera));
        EXPECT_FALSE(m.shown("/Canvas/Shutter"));
        EXPECT_FALSE(m.shown("/Canvas/SkipButton"));
        // These scenes end with drag at 0.01, while the falling trees and the level six scene end
        // with 0.
        EXPECT_FLOAT_EQ(m.drag(), 0.01f);
        EXPECT_TRUE(m.shown("/Canvas/Ui"));
    }
}

TEST(OffroadModeContactCameras, FallingTreesAndLevelSixScene) {
    OffroadWorld m(1, 0);
    m.enter("/Dust");
    auto tree3 = m.find("/Tree3")->getComponent<cw::Animator>();
    auto tree2 = m.find("/Tree2")->getComponent<cw::Animator>();
    EXPECT_TRUE(tree3->enabled());
    EXPECT_TRUE(m.shown("/L2Cam"));
    EXPECT_FALSE(m.shown("/RccCam"));
    EXPECT_FALSE(m.live("/Dust"));
    // The first tree falls on contact, the second must be moving by 7.04 s.
    m.run(7.04);
    EXPECT_TRUE(tree2->enabled());
    // Reaches 9.24 s, and the next run 9.34 s, so control returns between the two. Here the follow
    // camera was off and has to come back on.
    m.run(2.2);
    EXPECT_FALSE(m.shown("/Canvas/Ui"));
    m.run(0.1);
    EXPECT_TRUE(m.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(m.drag(), 0);
    EXPECT_FALSE(m.shown("/L2Cam"));
    EXPECT_TRUE(m.shown("/RccCam"));

    // Sent only after the first scene has ended, since both switch the follow camera and the drag.
    // This one lasts about 17 s.
    m.enter("/Anim6");
    EXPECT_TRUE(m.shown("/Cam6"));
    EXPECT_FALSE(m.shown("/RccCam"));
    EXPECT_FLOAT_EQ(m.drag(), 8);
    modetest::expectBeats(m, {{16.9, {{"/Cam6", true}}},
                              {0.14, {{"/Cam6", false}, {"/RccCam", true}}}});
    EXPECT_FLOAT_EQ(m.drag(), 0);
}

// The camera is child 0 of the volume and goes off between 2.96 and 3.02 s, though the volume
// itself is spent at once.
TEST(OffroadModeContactCameras, LevelFourEndCameraLastsThreeSeconds) {
    OffroadWorld m(1, 0);
    m.enter("/L4End");
    EXPECT_TRUE(m.shown("/L4End/C0"));
    EXPECT_FALSE(m.live("/L4End"));
    m.run(2.96);
    EXPECT_TRUE(m.shown("/L4End/C0"));
    m.run(0.06);
    EXPECT_FALSE(m.shown("/L4End/C0"));
    EXPECT_FLOAT_EQ(m.drag(), 0.01f);
}

// Leaving the volume closes the panel, and entering it again opens it, so this volume is not used
// up. Leaving a different volume, the coin, must not close it.
TEST(OffroadModeContactFuel, PanelOpenWhileInsideTheVolume) {
    OffroadWorld m(1, 0);
    m.enter("/FuelVolume");
    EXPECT_TRUE(m.shown("/Canvas/FuelPanel"));
    m.gm().FIVEHUMD();
    m.exit("/FuelVolume");
    EXPECT_FALSE(m.shown("/Canvas/FuelPanel"));
    m.enter("/FuelVolume");
    EXPECT_TRUE(m.shown("/Canvas/FuelPanel"));
    m.exit("/Coin");
    EXPECT_TRUE(m.shown("/Canvas/FuelPanel"));
}

TEST(OffroadModeContactHits, UntaggedHitsShowNoticesUntilNoteOff) {
    OffroadWorld m(1, 0);
    m.hit("/Rock");
    EXPECT_EQ(notesShown(m), 0);
    // Five hits 0.2 s apart. Hits may repeat a note, so between one and four can be showing, and
    // the note at index 4 must stay off.
    for (int k = 0; k < 5; ++k) {
        m.hit("/Wall");
        m.run(0.2);
    }
    EXPECT_GE(notesShown(m), 1);
    EXPECT_LE(notesShown(m), 4);
    EXPECT_FALSE(m.pl().Note[4]->activeSelf());
    // The last hit came 0.8 s after the first, so 2.1 s have passed since it when all notes must
    // be off.
    m.run(1.9);  // 2.7 s after the first hit
    EXPECT_EQ(notesShown(m), 0);
}
