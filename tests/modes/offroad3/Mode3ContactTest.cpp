/*
 * Checks how the Mode3 contact script reacts to tagged volumes and solid hits and how it works
 * with the manager: collectables, camera choice, stops, failing, notices and cut-scenes. A test
 * enters a volume by its tag, reads the immediate changes, then runs time up to and past the later
 * ones. enter() returns whether the volume was still live, so false on a second call means that
 * the first contact used it up. Drag shows the vehicle's state: 50, 10 or 8 while held, 0.01 or 0
 * once released.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/offroad3/Mode3Fixture.h"

using mode3test::Mode3World;

TEST(Mode3ContactCollectables, CoinsShowTheCountButTheCreditIsFixed) {
    // Starting from 7 makes the credit easy to read: 7 + 500 is 507. The 300 collected goes to the
    // texts, not into the stored balance.
    Mode3World p(1, 0, [](Mode3World&) { PrefStore::SetInt(Keys::totalBalance, 7); });
    for (const char* tag : {"coin", "diamond", "heart"}) {
        ASSERT_TRUE(p.enter(tag));
        const std::string v = std::string("/Volumes/") + tag;
        EXPECT_FALSE(p.shown(v + "/Marker"));
        EXPECT_TRUE(p.shown(v + "/Effect"));
        EXPECT_FALSE(p.enter(tag)) << "a collectable is used up";
    }
    EXPECT_EQ(p.text("/Coins"), "300");
    p.pm().coins();
    EXPECT_EQ(p.text("/EarnCoin"), "300");
    EXPECT_EQ(p.text("/TotalCoin"), "800");
    EXPECT_EQ(p.key(Keys::totalBalance), 507);
}

TEST(Mode3ContactCollectables, AGiftVolumeDoesNothing) {
    Mode3World p(1);
    ASSERT_TRUE(p.enter("gift"));
    EXPECT_TRUE(p.shown("/Volumes/gift/Marker"));
    EXPECT_FALSE(p.shown("/Volumes/gift/Effect"));
    EXPECT_EQ(p.pm().coinsCount, 0);
    EXPECT_TRUE(p.enter("gift"));
}

TEST(Mode3ContactCameras, CameraSwitchCyclesAndHidesTheBodyForTheInsideView) {
    Mode3World p(0, 1);
    struct Step { int cam; bool body; };
    // Four presses from camera 0 go once around (1, 2, 0) and one further. Camera 1 is the inside
    // view, the one that hides the body.
    for (Step s : {Step{1, false}, Step{2, true}, Step{0, true}, Step{1, false}}) {
        p.pm().CameraSwitch();
        EXPECT_EQ(p.pm().ind, s.cam);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.busCam(k), k == s.cam) << "camera " << k;
        EXPECT_EQ(p.bodyShown(), s.body) << "camera " << s.cam;
    }
}

TEST(Mode3ContactCameras, DirectCameraChoiceLeavesTheIndex) {
    Mode3World p(0);
    struct Case { int cam; bool body; };
    for (Case c : {Case{1, false}, Case{2, true}, Case{0, true}, Case{1, false}}) {
        p.pm().chnage_cam_ontrigger(c.cam);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.busCam(k), k == c.cam);
        EXPECT_EQ(p.bodyShown(), c.body);
        // The index belongs to CameraSwitch(). A direct choice does not move it, so the next
        // CameraSwitch() goes on from the old index.
        EXPECT_EQ(p.pm().ind, 0);
    }
    // The last case left camera 1 in use with the body hidden, and both out-of-range values must
    // leave that as it is.
    p.pm().chnage_cam_ontrigger(3);
    p.pm().chnage_cam_ontrigger(-1);
    EXPECT_TRUE(p.busCam(1)) << "other values do nothing";
    EXPECT_FALSE(p.bodyShown());
}

TEST(Mode3ContactStops, PassengerStopSnapsOpensBoardsAndWaitsForTheDoorButton) {
    Mode3World p(2, 1);
    p.pm().CameraSwitch();  // inside view: body hidden, camera 1
    ASSERT_TRUE(p.enter("1sttrigger"));
    // The stop's position depends on the level number plus one, so level 2 expects kMidX * 3.
    EXPECT_NEAR(p.vehicle()->position().x, Mode3World::kMidX * 3, 1e-4f);
    EXPECT_NEAR(p.vehicle()->eulerAngles().y, 30, 0.01f);
    // The inside view had hidden the body. The stop shows it and turns the vehicle's camera off,
    // and both are put back after the door button is pressed.
    EXPECT_TRUE(p.bodyShown());
    EXPECT_TRUE(p.innerDoorOpen());
    EXPECT_EQ(p.drag(), 50.0f);
    EXPECT_FALSE(p.shown("/Volumes/1sttrigger/Marker"));
    EXPECT_TRUE(p.shown("/Volumes/1sttrigger/Effect"));
    EXPECT_TRUE(p.shown("/Volumes/1sttrigger/Scene"));
    EXPECT_FALSE(p.shown("/Volumes/1sttrigger/Extra"));
    EXPECT_FALSE(p.busCam(1));
    EXPECT_FALSE(p.shown("/ui"));
    EXPECT_FALSE(p.enter("1sttrigger"));
    // The waits add up: the passengers appear between 0.9 and 1.1 s after arrival, the door button
    // between 6.9 and 7.1 s.
    modetest::expectBeats(p, {{0.9, {{"/Groups/Pick2", false}}},
                              {0.2, {{"/Groups/Pick2", true}}},
                              {5.8, {{"/doorclosebtn", false}}},
                              {0.2, {{"/doorclosebtn", true}}}});
    EXPECT_TRUE(p.innerDoorOpen()) << "the door stays open until the button";

    p.gm().doorclosee();
    EXPECT_TRUE(p.shown("/INFO"));
    EXPECT_FALSE(p.shown("/Groups/Pick2"));
    // The camera is back one step after the press, while the hold lasts about 2.5 s, so the view
    // returns before the vehicle can move freely.
    p.step();
    EXPECT_TRUE(p.busCam(1)) << "the camera in use comes back";
    EXPECT_FALSE(p.bodyShown()) << "the inside view hides the body again";
    p.run(2.3);
    EXPECT_EQ(p.drag(), 50.0f);
    p.run(0.2);
    EXPECT_EQ(p.drag(), 0.01f);
    EXPECT_FALSE(p.innerDoorOpen());
}

TEST(Mode3ContactStops, DropOffStopThenDoorButtonCompletesTheLevel) {
    Mode3World p(4);
    ASSERT_TRUE(p.enter("dropp"));
    EXPECT_NEAR(p.vehicle()->position().x, Mode3World::kEndX * 5, 1e-4f);
    EXPECT_TRUE(p.doorOpen());
    EXPECT_EQ(p.drag(), 50.0f);
    EXPECT_FALSE(p.busCam(0));
    // These checks fall at 0, 3.9, 4.1, 7.1 and 9.1 s after arrival. The celebration has ended by
    // the last one, yet the level is not completed until drop() is called.
    modetest::expectBeats(p, {{0, {{"/ui", false}}},
                              {3.9, {{"/Groups/Drop4", false}}},
                              {0.2, {{"/Groups/Drop4", true}}},
                              {3, {{"/dropdoorclosebtn", true}, {"/Celebration", true}}},
                              {2, {{"/Celebration", false}}}});
    EXPECT_FALSE(p.innerDoorOpen());

    p.gm().drop();
    EXPECT_FALSE(p.doorOpen());
    EXPECT_TRUE(p.shown("/fade"));
    // Completion comes about 7.5 s after the press: the panel is still hidden at 7.4 s and shown
    // at 7.6 s.
    p.run(5 + 2.4);
    EXPECT_FALSE(p.shown("/CompletePanel"));
    p.run(0.2);
    EXPECT_TRUE(p.shown("/CompletePanel"));
    EXPECT_FALSE(p.shown("/fade"));
    EXPECT_EQ(p.key("LevelsT4"), 1);
    EXPECT_EQ(p.key(Keys::TotalCash), 500);
    EXPECT_TRUE(p.enter("dropp")) << "the drop-off volume stays live";
}

TEST(Mode3ContactStops, RefuellingSwitchesToTheVehicleCameraOnlyForVehicleThree) {
    for (int vehicle : {3, 0}) {
        SCOPED_TRACE(vehicle);
        Mode3World p(1, vehicle);
        // Switched off first, so finding it on after the contact shows that the stop did it. With
        // vehicle 0 it stays off and camera 0 remains in use.
        p.gm().rcccam->setActive(false);
        ASSERT_TRUE(p.enter("filling"));
        EXPECT_EQ(p.busCam(0), vehicle != 3);
        EXPECT_EQ(p.shown("/rcccam"), vehicle == 3);
        EXPECT_NEAR(p.vehicle()->position().x, Mode3World::kEndX * 2, 1e-4f);
        EXPECT_EQ(p.drag(), 10.0f);
        modetest::expectBeats(p, {{0, {{"/imagefilling", true}, {"/Volumes/filling/Marker", false}}},
                                  {5.1, {{"/imagefilling", false}, {"/fade", true}}}});
        // From 5.1 s these runs reach 7.9, 8.1 and 8.6 s. The interstitial is still absent at 8.1
        // s because it follows the start of completion by a short delay. The cash is there by 10.6
        // s.
        p.run(2.8);
        EXPECT_EQ(p.rec.ads.count("interstitial"), 0);
        p.run(0.2);
        EXPECT_EQ(p.rec.ads.count("interstitial"), 0) << "completion starts 8 s after arrival";
        p.run(0.5);
        EXPECT_EQ(p.rec.ads.count("interstitial"), 1);
        p.run(2);
        EXPECT_EQ(p.key(Keys::TotalCash), 500);
    }
}

TEST(Mode3ContactStops, CompletionStopInLevelThreeUsesTheVehicleCameraUntilTheEnd) {
    for (int level : {3, 1}) {
        SCOPED_TRACE(level);
        Mode3World p(level);
        p.gm().rcccam->setActive(false);
        ASSERT_TRUE(p.enter("comp"));
        EXPECT_EQ(p.shown("/rcccam"), level == 3);
        EXPECT_NEAR(p.vehicle()->position().x, Mode3World::kEndX * static_cast<float>(level + 1), 1e-4f);
        EXPECT_EQ(p.drag(), 8.0f) << "the stop's sequence lowers the hold at once";
        EXPECT_TRUE(p.shown("/Celebration"));
        EXPECT_FALSE(p.shown("/ui"));
        // The checks fall at 1.1, 5.9 and 6.1 s after arrival, and level 3 gives up the vehicle
        // camera between the last two. The level key and the single interstitial are there by 9.1
        // s.
        p.run(1.1);
        EXPECT_TRUE(p.shown("/fade"));
        p.run(4.8);
        EXPECT_EQ(p.shown("/rcccam"), level == 3);
        EXPECT_EQ(p.rec.ads.count("interstitial"), 0) << "the stop itself shows no interstitial";
        p.run(0.2);
        EXPECT_FALSE(p.shown("/rcccam"));
        p.run(3);
        EXPECT_EQ(p.key("LevelsT" + std::to_string(level)), 1);
        EXPECT_EQ(p.rec.ads.count("interstitial"), 1);
    }
}

TEST(Mode3ContactEvents, FailVolumeFailsOnce) {
    Mode3World p(0);
    ASSERT_TRUE(p.enter("Fail"));
    EXPECT_TRUE(p.rec.log.contains("Level fail"));
    EXPECT_FALSE(p.enter("Fail"));
    // The panel needs about 2 s. Nothing was collected, and the balance still receives 500.
    p.run(2.1);
    EXPECT_TRUE(p.shown("/FailedPanel"));
    EXPECT_EQ(p.key(Keys::totalBalance), 500);
}

TEST(Mode3ContactEvents, FuelPanelOpensInsideTheVolumeAndClosesOnLeaving) {
    Mode3World p(0);
    ASSERT_TRUE(p.enter("fuel"));
    EXPECT_TRUE(p.shown("/fuelpanel"));
    p.gm().FIVEHUMD();
    p.leave("fuel");
    EXPECT_FALSE(p.shown("/fuelpanel"));
    p.leave("coin");
    // Opened by hand because leaving the fuel volume closed it; otherwise leaving comp would prove
    // nothing.
    p.gm().fuelpanel->setActive(true);
    p.leave("comp");
    EXPECT_TRUE(p.shown("/fuelpanel")) << "only the fuel volume closes it";
}

TEST(Mode3ContactEvents, HittingAnUntaggedObjectShowsANoticeForAWhile) {
    Mode3World p(0);
    // Counts the notices on show instead of naming one, so the test does not depend on which of
    // the first four appears. Note4 is expected to stay hidden.
    auto notes = [&] {
        int n = 0;
        for (int k = 0; k < 5; ++k) n += p.shown("/Notes/Note" + std::to_string(k));
        return n;
    };
    p.hit("/Kerb");
    EXPECT_EQ(notes(), 0);
    p.hit("/Wall");
    EXPECT_EQ(notes(), 1);
    EXPECT_FALSE(p.shown("/Notes/Note4"));
    // The notice goes away between 2.6 and 2.8 s after the hit.
    p.run(2.6);
    EXPECT_EQ(notes(), 1);
    p.run(0.2);
    EXPECT_EQ(notes(), 0);
}

TEST(Mode3ContactCutScenes, CameraCutScenesHoldTheVehicleForTheirTime) {
    // `wait` is the scene's length in seconds, checked 0.1 s before and 0.1 s after its end.
    // `skip` tells whether the skip button shows meanwhile.
    struct Case { const char* tag; const char* camera; double wait; bool skip; };
    const Case cases[] = {{"l__9", "l__9cam", 20, true},   {"L__8CAM", "L8CAM", 12, false},
                          {"vilage", "l9", 8, false},      {"l_10cam", "caml101", 8, false},
                          {"tenlevel", "cam102", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Mode3World p(0);
        ASSERT_TRUE(p.enter(c.tag));
        const std::string cam = std::string("/") + c.camera;
        EXPECT_TRUE(p.shown(cam));
        EXPECT_TRUE(p.shown("/FADESHUTTER"));
        EXPECT_EQ(p.shown("/skipbtn"), c.skip);
        EXPECT_FALSE(p.shown("/ui"));
        EXPECT_EQ(p.drag(), 8.0f);
        EXPECT_TRUE(p.shown("/rcccam")) << "the vehicle camera is not switched";
        p.run(c.wait - 0.1);
        EXPECT_TRUE(p.shown(cam));
        p.run(0.2);
        EXPECT_FALSE(p.shown(cam));
        EXPECT_FALSE(p.shown("/FADESHUTTER"));
        EXPECT_FALSE(p.shown("/skipbtn"));
        EXPECT_TRUE(p.shown("/ui"));
        EXPECT_EQ(p.drag(), 0.01f);
        // The other four volumes stay live, so driving in again can start their scene once more.
        EXPECT_EQ(p.enter(c.tag), std::string(c.tag) != "l__9") << "only l__9 is used up";
    }
}

TEST(Mode3ContactCutScenes, TriggerCamerasRunThroughTheManager) {
    struct Case { const char* tag; double wait; bool skip; };
    for (Case c : {Case{"L2CAMEND", 8, true}, Case{"L4endcam", 3, false}}) {
        SCOPED_TRACE(c.tag);
        Mode3World p(0);
        // Hiding the body first shows what the contact does to it: L2CAMEND brings it back,
        // L4endcam leaves it hidden.
        p.gm().bodyShown(false);
        ASSERT_TRUE(p.enter(c.tag));
        const std::string v = std::string("/Volumes/") + c.tag;
        EXPECT_EQ(p.bodyShown(), c.skip) << "only L2CAMEND shows the body";
        EXPECT_EQ(p.shown("/skipbtn"), c.skip);
        // At a collectable the contact hides Marker. Here it stays on during the scene and goes
        // off at the end, when the vehicle camera returns.
        EXPECT_TRUE(p.shown(v + "/Marker")) << "child 0 is the trigger's camera";
        EXPECT_FALSE(p.shown("/rcccam"));
        EXPECT_EQ(p.drag(), 8.0f);
        EXPECT_FALSE(p.enter(c.tag));
        p.run(c.wait - 0.1);
        EXPECT_FALSE(p.shown("/rcccam"));
        p.run(0.2);
        EXPECT_TRUE(p.shown("/rcccam"));
        EXPECT_FALSE(p.shown(v + "/Marker"));
        EXPECT_FALSE(p.shown("/skipbtn"));
        EXPECT_EQ(p.drag(), 0.01f);
    }
}

TEST(Mode3ContactCutScenes, FallingTreesAndTheLevelSixScene) {
    Mode3World p(0);
    ASSERT_TRUE(p.enter("L2DUST"));
    EXPECT_TRUE(p.shown("/L2CAM"));
    EXPECT_FALSE(p.shown("/rcccam"));
    // The two trees are staggered: TREEL03 moves at once, while TREEL2 is still off now and on by
    // 7.1 s.
    EXPECT_TRUE(p.gm().TREEL03->enabled());
    EXPECT_FALSE(p.gm().TREEL2->enabled());
    p.run(7.1);
    EXPECT_TRUE(p.gm().TREEL2->enabled());
    // The waits continue from 7.1 s, so the controls and the vehicle camera are back by 9.4 s.
    modetest::expectBeats(p, {{0, {{"/ui", false}}},
                              {2.3, {{"/ui", true}, {"/rcccam", true}, {"/L2CAM", false}}}});
    // This scene and the next one release the vehicle with drag 0, not with the 0.01 that the
    // passenger stop restores.
    EXPECT_EQ(p.drag(), 0.0f);

    ASSERT_TRUE(p.enter("l_6anim"));
    EXPECT_TRUE(p.shown("/cam_6"));
    EXPECT_FALSE(p.shown("/rcccam"));
    EXPECT_EQ(p.drag(), 8.0f);
    // The level six scene lasts about 17 s: its camera is still on at 16.9 s and off at 17.1 s.
    modetest::expectBeats(p, {{16.9, {{"/cam_6", true}}},
                              {0.2, {{"/cam_6", false}, {"/rcccam", true}}}});
    EXPECT_EQ(p.drag(), 0.0f);
}
