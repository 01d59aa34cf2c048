/*
 * Checks what the city contact script does when the driven vehicle enters a tagged volume, leaves
 * it or hits something solid. A test builds a CityWorld for a level and vehicle, sends the
 * contact, then runs time in frames of 0.02 s and reads shown objects, drag, cash and analytics.
 * Delays are bracketed by one look just before the expected moment and one just after, so the run
 * lengths of a test add up from the entry. An enter() that returns false means the volume is no
 * longer live, which is how a used-up volume is told from one that can be entered again.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/city/CityModeFixture.h"

using citytest::CityWorld;

namespace {
const std::string V = "/Volumes/";
}

TEST(CityModeContactSetup, RegistersTheDrivenVehicleAndStartsOnTheFirstCamera) {
    CityWorld p(0, 1);
    // Both vehicles carry the script, so the shared instance has to be the driven one's; pm() in
    // the fixture goes through it.
    EXPECT_TRUE(playermode2::instance.get() == p.find("/Vehicle1")->getComponent<playermode2>().get());
    EXPECT_EQ(p.pm().ind, 0);
    EXPECT_EQ(p.w->time().timeScale, 1.0f);
}

TEST(CityModeContactItems, EachItemPaysFiftyOnceAndShowsItsPopUpForAWhile) {
    struct Case { const char* tag; std::vector<std::string> popups; };
    // A diamond shows the coin pop-up as well as its own, hence a list for each tag.
    const Case cases[] = {{"gift", {"Gift"}}, {"diamond", {"Coin", "Diamond"}}, {"coin", {"Coin"}}, {"heart", {"Heart"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Starting from 100 tells adding from setting: 100 + 50 gives 150, where a plain store of
        // 50 would pass from an empty purse.
        CityWorld p(0, 0, 0, [] { PrefStore::SetInt(Keys::TotalCash, 100); });
        const std::string vol = V + c.tag;
        ASSERT_TRUE(p.enter(vol));
        EXPECT_EQ(p.cash(), 150);
        EXPECT_EQ(p.text("/Canvas/Earning"), "150");
        EXPECT_EQ(p.pm().checkPointCount, 1);
        EXPECT_FALSE(p.shown(vol + "/Marker"));
        EXPECT_TRUE(p.shown(vol + "/Effect"));
        // All four pop-ups are looked at, not just the expected ones, so one shown by mistake
        // fails too.
        for (const char* pop : {"Gift", "Diamond", "Coin", "Heart"}) {
            const bool expected = std::find(c.popups.begin(), c.popups.end(), pop) != c.popups.end();
            EXPECT_EQ(p.shown(std::string("/Canvas/Popups/") + pop), expected) << pop;
        }
        EXPECT_FALSE(p.enter(vol)) << "the volume is used up";
        // The pop-ups are still up 1.76 s after the entry and gone by 1.82 s. The cash is read
        // once more afterwards, to show that hiding them pays nothing.
        p.run(1.76);
        for (auto& pop : c.popups) EXPECT_TRUE(p.shown("/Canvas/Popups/" + pop));
        p.run(0.06);
        for (auto& pop : c.popups) EXPECT_FALSE(p.shown("/Canvas/Popups/" + pop));
        EXPECT_EQ(p.cash(), 150);
    }
}

TEST(CityModeContactEvents, FailVolumeLosesTheLevelOnce) {
    CityWorld p(0);
    ASSERT_TRUE(p.enter(V + "fail"));
    EXPECT_TRUE(p.shown("/Canvas/lossss"));
    EXPECT_EQ(p.rec.log.count("Level fail"), 1);
    EXPECT_FALSE(p.enter(V + "fail"));
    p.run(2.02);
    EXPECT_TRUE(p.shown("/Canvas/FailedPanel"));
}

TEST(CityModeContactEvents, CarWashCompletesTheLevelAndRepeatsOnEveryEntry) {
    CityWorld p(2, 1);
    ASSERT_TRUE(p.enter(V + "carwash"));
    EXPECT_FLOAT_EQ(p.body().drag, 8.0f);
    EXPECT_TRUE(p.bodyShown());
    EXPECT_FALSE(p.shown(V + "carwash/Marker"));
    EXPECT_FALSE(p.shown("/Canvas/Uimain"));
    EXPECT_TRUE(p.shown("/washmac"));
    EXPECT_FALSE(p.shown("/washmacidle"));
    // The pay lands between 4.46 s and 4.52 s after the entry; until then the cash stays at 0.
    p.run(4.46);
    EXPECT_EQ(p.cash(), 0);
    p.run(0.06);
    EXPECT_EQ(p.cash(), 1000);
    EXPECT_EQ(p.completions(), 1);
    ASSERT_TRUE(p.enter(V + "carwash"));
    p.run(4.52);
    EXPECT_EQ(p.cash(), 2000) << "a second wash pays again";
    // Two washes add up: 240 is twice the coinsCount of 120 that the fixture gives the script. The
    // key below ends in the level number, so level 2 gives "Levels42".
    EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 240);
    EXPECT_EQ(PrefStore::GetInt("Levels42"), 1);
}

TEST(CityModeContactEvents, LowFuelImageFollowsTheVolume) {
    CityWorld p(0);
    // Two rounds show that this volume is not used up by its first entry.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(p.enter(V + "LFuel"));
        EXPECT_TRUE(p.shown("/Canvas/lowfuelimage"));
        p.leave(V + "LFuel");
        EXPECT_FALSE(p.shown("/Canvas/lowfuelimage"));
    }
    p.leave(V + "coin");
    // The image is switched on by hand, so that leaving the coin volume has something it could
    // wrongly hide.
    p.gm().lowfuelimage->setActive(true);
    p.leave(V + "coin");
    EXPECT_TRUE(p.shown("/Canvas/lowfuelimage")) << "only the fuel volume's exit hides it";
}

TEST(CityModeContactEvents, FuelStopHoldsTheVehicleAndOpensThePanelAfterASecond) {
    CityWorld p(4);
    ASSERT_TRUE(p.enter(V + "L_3FF"));
    EXPECT_FLOAT_EQ(p.body().drag, 10.0f);
    EXPECT_FALSE(p.shown(V + "L_3FF/Marker"));
    EXPECT_FALSE(p.enter(V + "L_3FF"));
    // Brackets the one-second delay: still hidden at 0.96 s, open at 1.02 s.
    p.run(0.96);
    EXPECT_FALSE(p.shown("/Canvas/FUELMAIN"));
    p.run(0.06);
    EXPECT_TRUE(p.shown("/Canvas/FUELMAIN"));
    // Called directly in place of a press in the panel. The drag of 10 set at the entry is back to
    // 0 about three seconds after this call, not after the entry.
    p.gm().PETROLPASY();
    EXPECT_TRUE(p.shown("/arow02"));
    p.run(3.02);
    EXPECT_FLOAT_EQ(p.body().drag, 0.0f);
}

TEST(CityModeContactEvents, PalaceGateEnablesBothGates) {
    CityWorld p(0);
    // The fixture builds both gate animators disabled, so it takes the contact to enable them.
    EXPECT_FALSE(p.gm().GATE01->enabled());
    ASSERT_TRUE(p.enter(V + "PALACEGATE"));
    EXPECT_TRUE(p.gm().GATE01->enabled());
    EXPECT_TRUE(p.gm().GATE02->enabled());
}

TEST(CityModeContactStops, NpickReturnsTheControlsAfterTheLevelsWait) {
    struct Case { int level; double wait; };
    for (Case c : {Case{0, 12.5}, Case{1, 12.5}, Case{2, 5.5}, Case{3, 2.5}, Case{4, 10.5}}) {
        SCOPED_TRACE(c.level);
        CityWorld p(c.level);
        // The fixture builds this overlay hidden; it is shown first so that the check after the
        // entry proves the stop hides it.
        p.gm().uimain->setActive(true);
        const std::string stop = V + "npick";
        ASSERT_TRUE(p.enter(stop));
        EXPECT_FALSE(p.shown("/Canvas/Uimain"));
        EXPECT_TRUE(p.body().isKinematic);
        EXPECT_TRUE(p.pm().dooranimator->getBool("Door_Opner"));
        EXPECT_FALSE(p.shown("/LeveDoor"));
        EXPECT_FALSE(p.shown(stop + "/Marker"));
        EXPECT_TRUE(p.shown(stop + "/Scene"));
        EXPECT_EQ(p.shown(stop + "/Extra"), c.level == 1 || c.level == 2);
        EXPECT_FALSE(p.enter(stop));
        // Looks 0.1 s before the wait ends and 0.04 s after it: for level 2, with its wait of 5.5
        // s, at 5.4 s and 5.54 s.
        p.run(c.wait - 0.1);
        EXPECT_FALSE(p.shown("/Canvas/Uimain"));
        EXPECT_TRUE(p.body().isKinematic);
        p.run(0.14);
        EXPECT_TRUE(p.shown("/Canvas/Uimain"));
        EXPECT_FALSE(p.body().isKinematic);
        EXPECT_FLOAT_EQ(p.body().drag, 0.1f);
        EXPECT_FALSE(p.shown("/Canvas/fade2"));
        const std::string path = "/Level" + std::to_string(c.level) + "/Path/";
        // The end of the stop moves the route on by one leg: the first goes, the second comes. The
        // checks below hold what differs by level at that same moment.
        EXPECT_FALSE(p.shown(path + "Leg0"));
        EXPECT_TRUE(p.shown(path + "Leg1"));
        EXPECT_EQ(p.shown(stop + "/Scene"), c.level == 2 || c.level == 3);
        EXPECT_EQ(p.shown("/Canvas/UI"), c.level == 2);
        EXPECT_EQ(p.shown("/leve2_end_point"), c.level == 1);
        EXPECT_EQ(p.shown("/Groups/Pick1"), c.level == 4);
    }
}

TEST(CityModeContactStops, MpickInLevelTwoEndsAfterSevenAndAHalfSecondsWithTheUiShown) {
    // The two level numbers differ on purpose: the path comes from level 2 and the passenger group
    // from levelNO 3, so mixing them up would show.
    CityWorld p(2, 0, 3);
    const std::string stop = V + "Mpick";
    ASSERT_TRUE(p.enter(stop));
    EXPECT_TRUE(p.shown("/Groups/Pick3")) << "the group of the older level number";
    EXPECT_TRUE(p.body().isKinematic);
    EXPECT_TRUE(p.shown("/Canvas/fade2"));
    p.run(1.04);
    EXPECT_FALSE(p.body().isKinematic);
    EXPECT_FALSE(p.shown("/Canvas/fade2"));
    p.run(2.0);
    EXPECT_FALSE(p.shown("/Canvas/Uimain"));
    EXPECT_TRUE(p.rec.log.contains("i m level5"));
    // Counted from the entry, 1.04 + 2.0 + 4.4 gives 7.44 s and the next beat 7.54 s, on either
    // side of 7.5 s.
    modetest::expectBeats(p, {{4.4, {{"/Canvas/UI", false}, {"/Level2/Path/Leg0", true}}},
                              {0.1, {{"/Canvas/UI", true}, {"/Level2/Path/Leg0", false}}}});
    EXPECT_FLOAT_EQ(p.body().drag, 0.1f);
}

TEST(CityModeContactStops, MpickHidesTheBodyAtTheEndOnlyFromTheSecondCamera) {
    for (int cam : {0, 1}) {
        CityWorld p(3);
        // No call leaves the first camera on, one call moves to the second. The body is visible
        // right after the entry in both cases; its hiding belongs to the end of the stop.
        for (int k = 0; k < cam; ++k) p.pm().CameraSwitch();
        ASSERT_TRUE(p.enter(V + "Mpick"));
        EXPECT_TRUE(p.bodyShown());
        p.run(3.04);
        EXPECT_TRUE(p.shown("/Canvas/Uimain"));
        EXPECT_EQ(p.bodyShown(), cam != 1);
        EXPECT_EQ(p.rec.log.contains("if"), cam == 1);
    }
}

TEST(CityModeContactStops, DropEndsTheLevelNineAndAHalfSecondsAfterEntry) {
    // levelNO is 2 while the level is 1, so the group shown must be Drop2, whereas the completion
    // is counted for level 1.
    CityWorld p(1, 1, 2);
    ASSERT_TRUE(p.enter(V + "mdROP"));
    EXPECT_TRUE(p.aligning());
    EXPECT_TRUE(p.body().isKinematic);
    EXPECT_TRUE(p.shown(V + "mdROP/Effect"));
    p.run(0.54);
    EXPECT_TRUE(p.shown("/Groups/Drop2"));
    // 0.54 + 8.9 gives 9.44 s, still before the end at 9.5 s; the 0.1 s after it passes that
    // point.
    p.run(8.9);
    EXPECT_EQ(p.completions(), 0);
    EXPECT_TRUE(p.shown("/Vehicle1/Riders"));
    p.run(0.1);
    EXPECT_EQ(p.completions(), 1);
    EXPECT_FALSE(p.shown("/Vehicle1/Riders"));
    EXPECT_FALSE(p.shown("/Groups/Drop2"));
    EXPECT_FALSE(p.aligning());
    EXPECT_FALSE(p.body().isKinematic);
    EXPECT_TRUE(p.pm().dooranimator->getBool("doorClose"));
    EXPECT_FALSE(p.pm().dooranimator->getBool("doorOpen"));
    EXPECT_EQ(p.cash(), 1000);
    p.run(2.6);
    EXPECT_EQ(PrefStore::GetInt("Levels41"), 1);
}

TEST(CityModeContactStops, EndSceneSendsTheBusAwayAndCompletesAfterNineSeconds) {
    CityWorld p(1, 1);
    ASSERT_TRUE(p.enter(V + "l_3"));
    EXPECT_FALSE(p.shown(V + "l_3"));
    EXPECT_TRUE(p.shown("/Dummy1"));
    EXPECT_FALSE(p.shown("/Dummy0"));
    EXPECT_TRUE(p.shown("/l_3scn"));
    EXPECT_TRUE(p.shown("/Canvas/UI"));
    EXPECT_TRUE(p.rec.log.contains("i m level5"));
    EXPECT_TRUE(p.aligning());
    EXPECT_TRUE(p.body().isKinematic);
    p.run(1);
    // The fixture gives this bus a speed of 5 and a waypoint at z 50, so one second takes it about
    // 5 units; the bound of 4 leaves room for the start.
    EXPECT_GT(p.find("/lev1_end_bus")->position().z, 4.0f) << "the end bus drives its waypoints";
    p.run(4.04);
    EXPECT_FALSE(p.aligning());
    EXPECT_FALSE(p.pm().dooranimator->getBool("Door_Opner"));
    // 1 + 4.04 + 3.9 gives 8.94 s, and 0.1 s more passes the ninth second. The door flag, cleared
    // by 5.04 s, is set again at completion.
    p.run(3.9);
    EXPECT_EQ(p.completions(), 0);
    p.run(0.1);
    EXPECT_EQ(p.completions(), 1);
    EXPECT_TRUE(p.pm().dooranimator->getBool("Door_Opner"));
}

TEST(CityModeContactStops, Level2SceneMovesTheVehicleToTheMidPoseAndSwitchesTheRoute) {
    CityWorld p(2);
    ASSERT_TRUE(p.enter(V + "levl02"));
    EXPECT_FLOAT_EQ(p.body().drag, 50.0f);
    modetest::expectBeats(p, {{0, {{"/Character", true}, {"/panchercamera", true}}},
                              {8.04, {{"/Canvas/fade2", true}}},
                              {1.0, {{"/Canvas/fade2", false}, {"/panchercamera", false}, {"/Character", false}}}});
    // Mid pose of level 2, where the fixture's factor is 3: x is -50 * 3 and the turn 10 * 3
    // degrees. A pose from another level would give other numbers.
    EXPECT_NEAR(p.vehicle()->position().x, -150.0f, 1e-3f);
    EXPECT_NEAR(p.vehicle()->eulerAngles().y, 30.0f, 0.01f);
    EXPECT_TRUE(p.shown("/Canvas/Uimain"));
    EXPECT_FALSE(p.shown("/Level2/Path/Leg1"));
    EXPECT_TRUE(p.shown("/Level2/Path/Leg2"));
    EXPECT_TRUE(p.enter(V + "levl02")) << "this volume stays live";
}

TEST(CityModeContactStops, Level4GameSceneShowsItsGroupThenReleasesTheVehicle) {
    CityWorld p(4);
    ASSERT_TRUE(p.enter(V + "l_4gam"));
    EXPECT_FLOAT_EQ(p.body().drag, 10.0f);
    EXPECT_TRUE(p.shown("/Canvas/fade2"));
    EXPECT_FALSE(p.shown("/rcccamera"));
    EXPECT_TRUE(p.shown("/Vehicle0/Cam0"));
    EXPECT_TRUE(p.shown(V + "l_4gam/Scene"));
    EXPECT_FALSE(p.enter(V + "l_4gam"));
    // The group is Pick4 although levelNO is 0 here, so unlike the Mpick stop this one does not
    // follow levelNO.
    modetest::expectBeats(p, {{2.04, {{"/Canvas/fade2", false}, {"/Groups/Pick4", true}}},
                              {3.0, {{"/Groups/Pick4", false}, {"/Canvas/Uimain", true}}}});
    EXPECT_FLOAT_EQ(p.body().drag, 0.0f);
}

TEST(CityModeContactCollisions, UntaggedHitsPlayACrashAndShowARemark) {
    CityWorld p(0);
    p.hit("/Kerb");
    // The kerb has a tag, so its hit must add no crash; the last sound, if there is one, is still
    // the music.
    EXPECT_TRUE(p.rec.audio.plays.empty() || p.rec.audio.plays.back().clip == "track0");
    const size_t before = p.rec.audio.plays.size();
    p.hit("/Wall");
    ASSERT_EQ(p.rec.audio.plays.size(), before + 1);
    const std::string clip = p.rec.audio.plays.back().clip;
    // Either of the fixture's two crash clips will do, as the test does not fix which is picked.
    EXPECT_TRUE(clip == "crash0" || clip == "crash1") << clip;
    int shownNotes = 0;
    for (int k = 0; k < 5; ++k) shownNotes += p.shown("/Canvas/Notes/Note" + std::to_string(k));
    // Exactly one of the five notes appears, and it is not the last. It is still up at 2.66 s and
    // gone by 2.72 s.
    EXPECT_EQ(shownNotes, 1);
    EXPECT_FALSE(p.shown("/Canvas/Notes/Note4"));
    p.run(2.66);
    shownNotes = 0;
    for (int k = 0; k < 5; ++k) shownNotes += p.shown("/Canvas/Notes/Note" + std::to_string(k));
    EXPECT_EQ(shownNotes, 1);
    p.run(0.06);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(p.shown("/Canvas/Notes/Note" + std::to_string(k)));
}

TEST(CityModeContactCameras, CameraSwitchCyclesThroughEveryCamera) {
    CityWorld p(0);
    // Four switches over three cameras go past the end, so the wrap from 2 to 0 is covered as well
    // as the step after it.
    for (int expected : {1, 2, 0, 1}) {
        p.pm().CameraSwitch();
        EXPECT_EQ(p.pm().ind, expected);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.shown("/Vehicle0/Cam" + std::to_string(k)), k == expected);
    }
    EXPECT_TRUE(p.bodyShown()) << "switching cameras leaves the body alone";
}
