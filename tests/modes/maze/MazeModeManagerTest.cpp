/*
 * Plays the maze mode from outside: a MazeWorld is built for a level and vehicle, the manager's
 * methods are called as buttons and game events would call them, and the visible objects, log,
 * ads, sound and saved values are checked. An optional hook prepares preferences or banners before
 * the manager's set-up sees them. Simulated time moves by run() in seconds or step() for a frame,
 * so delayed effects are checked just before and just after they are due. Preferences and the
 * current level are static state, so expectations rest on each world starting from known values.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/maze/MazeModeFixture.h"

using mazetest::MazeWorld;

namespace {

// The path must name an existing object that has an Image, since neither lookup is checked before
// it is dereferenced. The name is returned as a copy, so it stays valid after the sprite changes.
std::string spriteOf(MazeWorld& m, const char* path) { return m.find(path)->getComponent<cw::Image>()->sprite.name; }

} // namespace

TEST(MazeModeSetup, ActivatesTheLevelVehicleAndDestinationCameraAtTheStartPose) {
    struct Case { int level, vehicle; };
    // The second case uses different numbers for level and vehicle, so swapping the two indices in
    // the set-up would show up here; the first case alone could not tell.
    for (Case c : {Case{0, 0}, Case{2, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " vehicle " + std::to_string(c.vehicle));
        MazeWorld m(c.level, c.vehicle);
        // Comparing each index with the chosen one checks both sides: the chosen level and its
        // camera are on, and the others are off.
        for (int k = 0; k < mazetest::kLevels; ++k) {
            EXPECT_EQ(m.shown("/Level" + std::to_string(k)), k == c.level);
            EXPECT_EQ(m.shown("/DestCam" + std::to_string(k)), k == c.level);
        }
        for (int v = 0; v < mazetest::kVehicles; ++v) EXPECT_EQ(m.shown("/Vehicle" + std::to_string(v)), v == c.vehicle);
        // The start pose is looked up by level, not by vehicle. Only x, z and the heading are
        // compared, so the vehicle's height is left open.
        cw::ObjectRef start = m.find("/StartPos/Start" + std::to_string(c.level));
        EXPECT_NEAR(m.vehicle()->position().x, start->position().x, 1e-4);
        EXPECT_NEAR(m.vehicle()->position().z, start->position().z, 1e-4);
        EXPECT_NEAR(m.vehicle()->eulerAngles().y, start->eulerAngles().y, 1e-3);
        // One frame of the clock has already run.
        EXPECT_NEAR(m.mm().totalTime, mazetest::kLevelTime[c.level] - 0.02f, 1e-4);
        // On failure the last log line is printed as a hint. The empty check is needed because
        // back() on an empty container is undefined.
        EXPECT_EQ(m.warnings(), 0) << (m.rec.log.lines().empty() ? "" : m.rec.log.lines().back().text);
    }
}

TEST(MazeModeSetup, ShowsTheSavedProfileSteeringAndHorn) {
    // With nothing saved, avatar, wheel and horn all fall back to index 0.
    MazeWorld fresh(0, 0);
    EXPECT_EQ(spriteOf(fresh, "/Canvas/Avatar"), "avatar0");
    EXPECT_EQ(fresh.find("/Canvas/Name")->getComponent<cw::Text>()->text, "");
    EXPECT_EQ(spriteOf(fresh, "/Canvas/Steering"), "wheel0");
    EXPECT_EQ(fresh.find("/Manager/Horn")->getComponent<cw::AudioSource>()->clip.name, "horn0");

    // The values are written in the hook because the set-up reads them once the world is being
    // built; the checks below follow without another frame.
    MazeWorld saved(0, 0, [](MazeWorld&) {
        PrefStore::SetInt(Keys::Profile, 2);
        PrefStore::SetString(Keys::PlayerName, "Ayla");
    });
    EXPECT_EQ(spriteOf(saved, "/Canvas/Avatar"), "avatar2");
    EXPECT_EQ(saved.find("/Canvas/Name")->getComponent<cw::Text>()->text, "Ayla");
}

TEST(MazeModeSetup, HidesLeftOverBannersWhateverRamOk) {
    MazeWorld m(0, 0, [](MazeWorld& w) {
        // Showing a banner depends on ram_ok, but hiding one must not, or a banner from an earlier
        // screen would stay over the maze on a low-memory device.
        w.rec.ads.ram_ok = false;
        w.rec.ads.showBanner(cw::BannerPlace::TopRight);
        w.rec.ads.showBanner(cw::BannerPlace::BottomLeftRect);
    });
    EXPECT_EQ(m.rec.ads.count("hide top-right"), 1);
    EXPECT_EQ(m.rec.ads.count("hide bottom-left"), 1);

    // With no banner up, no hide is recorded. The hide counts in the other tests rely on this,
    // because each counted hide then stands for a banner that was really showing.
    MazeWorld none(0, 0);
    EXPECT_EQ(none.rec.ads.count("hide top-right"), 0);
    EXPECT_EQ(none.rec.ads.count("hide bottom-left"), 0);
}

TEST(MazeModeSetup, DestinationViewFadesOutAndTheStartButtonShowsAt4_7Seconds) {
    MazeWorld m(1, 0);
    // Each leading number is a wait added to the ones before, so the checks fall at 3.66, 3.72,
    // 4.66 and 4.72 seconds. The fade must start between the first two, and the camera must give
    // way to the start button between the last two.
    modetest::expectBeats(m, {{3.66, {{"/Canvas/Fade", false}}},
                              {0.06, {{"/Canvas/Fade", true}, {"/DestCam1", true}}},
                              {0.94, {{"/DestCam1", true}, {"/Canvas/StartButton", false}}},
                              {0.06, {{"/DestCam1", false}, {"/Canvas/Fade", false}, {"/Canvas/StartButton", true}}}});
}

TEST(MazeModeClock, ShowsMinutesAndRoundedSeconds) {
    struct Case { float t; const char* shows; };
    // Rounding can carry into the minutes: 59.6 rounds to 60 seconds and shows as 01:00, not
    // 00:60. A time below zero is not clamped, so -0.7 shows a minus sign in both parts.
    const Case cases[] = {
        {125, "02:05"}, {59.6f, "01:00"}, {61, "01:01"}, {0.51f, "00:01"},
        {2.5f, "00:02"}, {3.5f, "00:04"},  // halves go to the even second
        {600, "10:00"}, {-0.7f, "-01:-01"},
    };
    // One world can serve all the rows, because the time is passed in and no frame runs between
    // the calls.
    MazeWorld m(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        m.mm().UpdateLevelTimer(c.t);
        EXPECT_EQ(m.clock(), c.shows);
    }
    // Failure hangs on the clock reading 00:00. None of the rows rounds to zero, not even -0.7,
    // which rounds to -1, so the level must still be open here.
    EXPECT_FALSE(m.shown("/Canvas/FailedPanel"));
    EXPECT_FALSE(m.logged("Level fail"));
}

TEST(MazeModeClock, HalfASecondLeftReadsZeroAndFails) {
    MazeWorld m(0, 0);
    // 0.5 lies halfway between 0 and 1 and goes to the even second, 0, so the level is lost with
    // half a second left.
    m.mm().UpdateLevelTimer(0.5f);
    EXPECT_EQ(m.clock(), "00:00");
    // The panel is up at once when the clock runs out, whereas a direct call to fail() brings it
    // about two seconds later.
    EXPECT_TRUE(m.shown("/Canvas/FailedPanel"));
    EXPECT_TRUE(m.shown("/Canvas/Lose"));
    EXPECT_TRUE(m.logged("Level fail"));
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 0);
}

TEST(MazeModeClock, RunsDuringTheDestinationViewAndFailsOnceAtZero) {
    MazeWorld m(2, 0);  // 30 s
    // One frame has gone at set-up, so 30 - 0.02 - 1.0 leaves 28.98, shown as 29. The opening
    // camera view lasts about 4.7 seconds, so the clock is seen to run during it.
    m.run(1.0);
    EXPECT_EQ(m.clock(), "00:29");
    m.run(28.4);  // 0.58 s left
    EXPECT_EQ(m.clock(), "00:01");
    EXPECT_FALSE(m.shown("/Canvas/FailedPanel"));
    // 0.58 - 0.1 leaves 0.48, which rounds to zero and loses the level.
    m.run(0.1);
    EXPECT_EQ(m.clock(), "00:00");
    EXPECT_TRUE(m.shown("/Canvas/FailedPanel"));
    EXPECT_TRUE(m.shown("/Canvas/Lose"));
    // Three seconds is longer than the two-second wait before the ads, so a second failure or a
    // late second round would be counted below.
    m.run(3);
    // A lost level's clock has stopped: one failure, one round of ads.
    EXPECT_EQ(m.clock(), "00:00");
    EXPECT_EQ(m.rec.log.count("Level fail"), 1);
    EXPECT_EQ(m.rec.ads.count("interstitial"), 1);
    EXPECT_EQ(m.rec.ads.count("show bottom-left"), 1);
}

TEST(MazeModeClock, FailedPanelAdsWaitTwoSecondsAndFollowRamOk) {
    for (bool ram : {true, false}) {
        SCOPED_TRACE(ram);
        MazeWorld m(0, 0);
        // The flag is changed after set-up, so it has to be read when the ads are due, not
        // remembered from the start.
        m.rec.ads.ram_ok = ram;
        m.mm().fail();
        modetest::expectBeats(m, {{0, {{"/Canvas/Lose", true}, {"/Canvas/FailedPanel", false}}},
                                  {1.98, {{"/Canvas/FailedPanel", false}}},
                                  {0.04, {{"/Canvas/FailedPanel", true}}}});
        // Both the interstitial and the banner depend on ram_ok here; on completion only the
        // banner does.
        EXPECT_EQ(m.rec.ads.count("interstitial"), ram ? 1 : 0);
        EXPECT_EQ(m.rec.ads.count("show bottom-left"), ram ? 1 : 0);
        EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 0);
    }
}

TEST(MazeModeComplete, RaisesTheUnlockCountOnlyFromTheHighestLevelReached) {
    struct Case { int level, stored, after; };
    // Finishing level 2 with 2 stored gives 3, while replaying level 0 with 3 stored changes
    // nothing. Level 1 with 0 stored gives 1, not 2: the count rises by one and does not jump to
    // the level played.
    for (Case c : {Case{2, 2, 3}, Case{0, 3, 3}, Case{1, 0, 1}, Case{0, 0, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " stored " + std::to_string(c.stored));
        MazeWorld m(c.level, 0, [&](MazeWorld&) {
            // The key is left unwritten for 0, so those rows also cover a player who has no saved
            // count.
            if (c.stored) PrefStore::SetInt(Keys::Unlockedlevelsmod3, c.stored);
        });
        m.mm().com();
        EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevelsmod3), c.after);
        EXPECT_EQ(m.logged("unlocked"), c.after != c.stored);
        // The result sequence ends at about 8.5 seconds, so nine seconds let it finish and prove
        // that no later step raises the count again.
        m.run(9);
        EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevelsmod3), c.after);
    }
}

TEST(MazeModeComplete, SilencesTheEngineReportsAndRevealsTheResultStepByStep) {
    MazeWorld m(2, 1);
    m.rec.ads.ram_ok = false;  // the completion interstitial is not gated
    // The music is started here so that finding it stopped after com() proves something.
    m.find("/Manager/Music")->getComponent<cw::AudioSource>()->play();
    m.mm().com();
    auto controller = m.vehicle()->getComponent<cw::VehicleController>();
    EXPECT_FLOAT_EQ(controller->idleEngineSoundVolume, 0);
    EXPECT_FLOAT_EQ(controller->minEngineSoundPitch, 0);
    // As the last recorded call, the interstitial also shows that no other ad call followed it.
    EXPECT_EQ(m.rec.ads.calls.back(), "interstitial");
    EXPECT_EQ(m.rec.ads.count("show bottom-left"), 0);
    EXPECT_FALSE(m.find("/Manager/Music")->getComponent<cw::AudioSource>()->isPlaying());
    EXPECT_TRUE(m.logged("Level Completed"));
    EXPECT_TRUE(m.logged("2"));
    EXPECT_EQ(m.rec.analytics.count("completed_maze level_no=2"), 1);
    EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));

    // The until times count from the call to com(), and at holds the time already run. For the
    // first step the world runs 4.48 and then 0.04 seconds, so at becomes 4.52; the next wait is
    // 5.5 - 0.02 - 4.52 = 0.96.
    struct Step { double until; const char* appears; };
    double at = 0;
    for (Step s : {Step{4.5, "/Canvas/Image1"}, Step{5.5, "/Canvas/Image2"}, Step{6.5, "/Canvas/Image3"},
                   Step{8.5, "/Canvas/Bomb"}}) {
        SCOPED_TRACE(s.appears);
        m.run(s.until - 0.02 - at);
        EXPECT_FALSE(m.shown(s.appears));
        m.run(0.04);
        EXPECT_TRUE(m.shown(s.appears));
        at = s.until + 0.02;
    }
    EXPECT_TRUE(m.shown("/Canvas/CompleteButtons"));
}

TEST(MazeModeComplete, ShowsTheBannerWhenRamOk) {
    MazeWorld m(0, 0);
    m.mm().com();
    // No time has to pass: completion asks for its ads inside the call, unlike failure, which
    // waits for its panel.
    EXPECT_EQ(m.rec.ads.count("interstitial"), 1);
    EXPECT_EQ(m.rec.ads.count("show bottom-left"), 1);
}

// The complete and failed panels are independent, but a level's end stops its clock.
TEST(MazeModeComplete, OutcomesAreIndependentOfEachOther) {
    {
        SCOPED_TRACE("completed: the clock stops and cannot lose it");
        MazeWorld m(2, 0);  // 30 s
        m.run(1);
        m.mm().com();
        // 28.98 seconds were left, so 35 more would lose the level if the clock still ran.
        m.run(35);
        EXPECT_EQ(m.clock(), "00:29");
        EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));
        EXPECT_FALSE(m.shown("/Canvas/FailedPanel"));
        EXPECT_FALSE(m.logged("Level fail"));
    }
    {
        SCOPED_TRACE("completed twice");
        MazeWorld m(0, 0);
        m.mm().com();
        // A second call is not filtered out: the report and the interstitial are both sent again,
        // so the caller decides how often completion is raised.
        m.mm().com();
        EXPECT_EQ(m.rec.analytics.count("completed_maze level_no=0"), 2);
        EXPECT_EQ(m.rec.ads.count("interstitial"), 2);
    }
    {
        SCOPED_TRACE("failed, then the finish is reached");
        MazeWorld m(0, 0);
        m.mm().fail();
        m.mm().com();
        EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));
        EXPECT_EQ(m.rec.analytics.count("completed_maze level_no=0"), 1);
    }
}

TEST(MazeModeLeave, NextGoesToTheFollowingLevel) {
    // This banner is up before set-up and accounts for the first hide. The one shown below, after
    // set-up, accounts for the second, made by next().
    MazeWorld m(1, 0, [](MazeWorld& w) { w.rec.ads.showBanner(cw::BannerPlace::BottomLeftRect); });
    // The sound is muted by hand so that the volume of 1 below must come from next().
    m.rec.audio.listenerVolume = 0;
    m.rec.ads.showBanner(cw::BannerPlace::BottomLeftRect);
    m.mm().next();
    EXPECT_TRUE(m.logged("koko"));
    EXPECT_EQ(LevelSelection::levelNO, 2);
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
    EXPECT_EQ(m.rec.ads.count("hide bottom-left"), 2);  // set-up and next
    EXPECT_FALSE(Mazemode::MazemodetoMOODSSELECTION);
    m.step();
    m.step();
    // The count includes the load that built the world, so 2 means one reload.
    EXPECT_EQ(m.loads(SceneId::Mazemode), 2);
    EXPECT_TRUE(m.shown("/Level2"));
    EXPECT_FALSE(m.shown("/Level1"));
}

TEST(MazeModeLeave, NextAfterTheLastLevelReturnsToTheModePanel) {
    MazeWorld m(2, 0);
    m.mm().next();
    m.step();
    // The level number stays at 2 instead of moving past the last level, and the flag marks the
    // way out to the mode panel.
    EXPECT_EQ(LevelSelection::levelNO, 2);
    EXPECT_FALSE(m.logged("koko"));
    EXPECT_TRUE(Mazemode::MazemodetoMOODSSELECTION);
    EXPECT_EQ(m.w->scenes().activeName(), SceneId::Privicypanel);
}

TEST(MazeModeLeave, RestartReloadsAfterThreeSeconds) {
    MazeWorld m(1, 0);
    m.rec.ads.showBanner(cw::BannerPlace::BottomLeftRect);
    // fail() mutes the sound and stops the clock, so the checks after the reload show that both
    // are undone.
    m.mm().fail();
    m.mm().Restart();
    EXPECT_TRUE(m.shown("/Canvas/Loading"));
    m.run(2.96);
    EXPECT_EQ(m.loads(SceneId::Mazemode), 1);
    m.run(0.06);
    EXPECT_EQ(m.loads(SceneId::Mazemode), 2);
    EXPECT_EQ(m.rec.ads.count("hide bottom-left"), 1);
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
    EXPECT_EQ(LevelSelection::levelNO, 1);
    // A fresh visit: the clock runs again from the level's time.
    EXPECT_FALSE(m.shown("/Canvas/Loading"));
    EXPECT_NEAR(m.mm().totalTime, mazetest::kLevelTime[1], 0.1);
    // 0.2 rounds to zero. The failed panel can appear only if the new visit no longer counts as
    // ended.
    m.mm().UpdateLevelTimer(0.2f);
    EXPECT_TRUE(m.shown("/Canvas/FailedPanel"));
}

TEST(MazeModeLeave, HomeLoadsTheLoadingScreen) {
    MazeWorld m(0, 0);
    m.mm().HOME();
    m.step();
    EXPECT_EQ(m.w->scenes().activeName(), SceneId::Loading);
}

TEST(MazeModeButtons, PauseMutesAndHoldsTheClockAndResumeUndoesIt) {
    for (bool ram : {true, false}) {
        SCOPED_TRACE(ram);
        MazeWorld m(0, 0);
        m.rec.ads.ram_ok = ram;
        m.mm().Pause();
        EXPECT_TRUE(m.shown("/Canvas/PausePanel"));
        EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 0);
        EXPECT_FLOAT_EQ(m.w->time().timeScale, 1);
        EXPECT_EQ(m.rec.ads.count("show bottom-left"), ram ? 1 : 0);
        EXPECT_EQ(m.rec.ads.count("interstitial"), ram ? 1 : 0);
        const float left = m.mm().totalTime;
        // This is longer than the level's 90 seconds, so a clock that ignored the pause would have
        // lost the level. The time scale stays at 1, which means the clock has to be held by
        // itself.
        m.run(100);
        EXPECT_EQ(m.mm().totalTime, left) << "the game runs on behind the panel, the clock does not";
        EXPECT_EQ(m.clock(), "01:30");
        EXPECT_FALSE(m.shown("/Canvas/FailedPanel"));
        m.mm().resume();
        EXPECT_FALSE(m.shown("/Canvas/PausePanel"));
        EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
        // Without enough memory no banner was shown by Pause(), so there is none for resume() to
        // hide.
        EXPECT_EQ(m.rec.ads.count("hide bottom-left"), ram ? 1 : 0);
        m.run(1);
        EXPECT_EQ(m.clock(), "01:29");
    }
}

TEST(MazeModeButtons, DapClosesEveryPanel) {
    MazeWorld m(0, 0);
    // The panels are switched on directly, because play would not normally open all three
    // together.
    for (const char* p : {"/Canvas/PausePanel", "/Canvas/CompletePanel", "/Canvas/FailedPanel"}) m.find(p)->setActive(true);
    m.mm().DAP();
    for (const char* p : {"/Canvas/PausePanel", "/Canvas/CompletePanel", "/Canvas/FailedPanel"}) EXPECT_FALSE(m.shown(p));
}

TEST(MazeModeButtons, CameraChangeHoldsTheVehicleWhileTheDestinationShows) {
    MazeWorld m(0, 1);
    // The opening view uses the same camera and fade, so it has to end first, at about 4.7
    // seconds, or its steps would mix with the ones checked below.
    m.run(5);  // opening view over
    m.mm().Camerachange();
    EXPECT_FLOAT_EQ(m.drag(), 8);
    // The waits add up to checks at 0, 3.72, 4.68 and 4.72 seconds. The drag of 8 is taken off
    // once the view ends, together with the return of the controls.
    modetest::expectBeats(m, {{0, {{"/Canvas/Ui", false}, {"/DestCam0", true}}},
                              {3.72, {{"/Canvas/Fade", true}}},
                              {0.96, {{"/DestCam0", true}}},
                              {0.04, {{"/DestCam0", false}, {"/Canvas/Fade", false}, {"/Canvas/Ui", true}}}});
    EXPECT_FLOAT_EQ(m.drag(), 0);
}

TEST(MazeModeButtons, FullViewAndDragButtons) {
    MazeWorld m(0, 0);
    m.mm().cambtn2();
    EXPECT_FALSE(m.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(m.drag(), 8);
    EXPECT_TRUE(m.shown("/Canvas/FullViewImage"));
    EXPECT_TRUE(m.shown("/FullCamera"));
    m.mm().ok();
    EXPECT_TRUE(m.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(m.drag(), 0);
    EXPECT_FALSE(m.shown("/Canvas/FullViewImage"));
    EXPECT_FALSE(m.shown("/FullCamera"));
    m.mm().Up();
    EXPECT_FLOAT_EQ(m.drag(), 1);
    m.mm().Down();
    EXPECT_FLOAT_EQ(m.drag(), 0);
}

TEST(MazeModeButtons, ControlChangeAlternatesWheelAndButtons) {
    MazeWorld m(0, 0);
    // The third entry proves that the button switches back and forth; two entries would also pass
    // if it stopped at Buttons.
    const cw::ControlScheme expected[] = {cw::ControlScheme::Wheel, cw::ControlScheme::Buttons,
                                          cw::ControlScheme::Wheel};
    for (cw::ControlScheme s : expected) {
        m.mm().controlchange();
        EXPECT_EQ(cw::VehicleSettings::controlScheme, s);
    }
}

TEST(MazeModeButtons, NextMusicCyclesTheTracks) {
    MazeWorld m(0, 0);
    auto music = m.find("/Manager/Music")->getComponent<cw::AudioSource>();
    // The index moves on before the track plays, so the first press gives track1, and the third
    // wraps round to track0.
    for (const char* track : {"track1", "track2", "track0", "track1"}) {
        m.mm().buttonfunction("nextmusic");
        EXPECT_EQ(music->clip.name, track);
        EXPECT_TRUE(music->isPlaying());
    }
    const int plays = music->playCount();
    m.mm().buttonfunction("other");
    EXPECT_EQ(music->playCount(), plays);
    EXPECT_EQ(music->clip.name, "track1");
}

TEST(MazeModeButtons, PedalsShowTheGearOnTheNextFrame) {
    MazeWorld m(0, 0);
    EXPECT_EQ(spriteOf(m, "/Canvas/Drive"), "drive_on");
    EXPECT_EQ(spriteOf(m, "/Canvas/Reverse"), "reverse");
    // The sprites are refreshed by the frame update, not by the change of direction, so a step is
    // needed. A direction of 0 counts as drive, not as a third state.
    m.find("/Canvas/Gear")->getComponent<cw::GearButton>()->direction = -1;
    m.step();
    EXPECT_EQ(spriteOf(m, "/Canvas/Drive"), "drive");
    EXPECT_EQ(spriteOf(m, "/Canvas/Reverse"), "reverse_on");
    m.find("/Canvas/Gear")->getComponent<cw::GearButton>()->direction = 0;
    m.step();
    EXPECT_EQ(spriteOf(m, "/Canvas/Drive"), "drive_on");
    EXPECT_EQ(spriteOf(m, "/Canvas/Reverse"), "reverse");
}
