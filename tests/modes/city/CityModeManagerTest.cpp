/*
 * Runs the city mode's manager in a small test scene by calling its methods directly and stepping
 * the world in 0.02 s frames. The results are read from what the scene shows, from the preference
 * store, and from the recorded ads, sounds, log and analytics. Delays are checked from both sides,
 * once just before the moment and once just after it. The chosen level, the control scheme and the
 * manager's other choices live in statics or stored preferences, so each case builds a fresh
 * CityWorld, usually with preferences filled in by a function passed to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/city/CityModeFixture.h"
#include "state/IndexedKey.h"

using citytest::CityWorld;

TEST(CityModeManagerSetup, PlacesTheChosenVehicleAndOpensTheChosenLevel) {
    // The level and the older levelNO are set apart on purpose. In the second case level 3 opens
    // while levelNO 2 picks the time of 100, which shows that the two numbers are not mixed up.
    struct Case { int level, vehicle, levelNO; float time; };
    for (Case c : {Case{0, 0, 0, 120}, Case{3, 1, 2, 100}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        CityWorld p(c.level, c.vehicle, c.levelNO, [] {
            PrefStore::SetInt(Keys::TotalCash, 2500);
            PrefStore::SetInt(Keys::horn, 1);
            PrefStore::SetInt(Keys::Profile, 2);
        });
        const std::string car = "/Vehicle" + std::to_string(c.vehicle);
        EXPECT_TRUE(p.shown(car));
        EXPECT_FALSE(p.shown("/Vehicle" + std::to_string(1 - c.vehicle)));
        // The expected pose grows with the level: level 3 puts the vehicle at x 400, turned by 120
        // degrees. A pose taken from another level would be 100 units off or more.
        EXPECT_NEAR(p.vehicle()->position().x, 100.0f * static_cast<float>(c.level + 1), 1e-4f);
        EXPECT_NEAR(p.vehicle()->eulerAngles().y, 30.0f * static_cast<float>(c.level + 1), 0.01f);
        for (int k = 0; k < citytest::kLevels; ++k) EXPECT_EQ(p.shown("/Level" + std::to_string(k)), k == c.level);
        EXPECT_TRUE(p.gm().path == p.find("/Level" + std::to_string(c.level) + "/Path"));
        EXPECT_NEAR(p.gm().totalTime, c.time, 0.05f) << "the time comes from the older level number";
        EXPECT_EQ(p.text("/Canvas/Earning"), "2500");
        EXPECT_TRUE(p.shown("/Canvas/EngineButton"));
        EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
        EXPECT_TRUE(p.shown("/Canvas/WheelOn"));
        EXPECT_FALSE(p.shown("/Canvas/TiltOn"));
        EXPECT_EQ(p.rec.app.targetFrameRate, 0);
        EXPECT_EQ(p.rec.app.sleepTimeout, -1);
        EXPECT_EQ(p.gm().horn->clip.name, "horn1");
        EXPECT_EQ(p.find("/Canvas/Avatar")->getComponent<cw::Image>()->sprite.name, "pic2");
        // The static instance must belong to the chosen vehicle, although the scene holds another
        // one that is hidden.
        EXPECT_TRUE(playermode2::instance.get() == p.vehicle()->getComponent<playermode2>().get());
        EXPECT_EQ(p.rec.log.warnings(), 0);
    }
}

TEST(CityModeManagerSetup, LevelNumberOutsideTheTimeTableUsesTheNearestEntry) {
    CityWorld p(0, 0, 9);
    EXPECT_NEAR(p.gm().totalTime, 200.0f, 0.05f);
    p.run(1);
    EXPECT_FALSE(p.shown("/Canvas/lossss")) << "a missing entry must not fail the level at once";
}

TEST(CityModeManagerClock, ShowsMinutesAndSecondsAndFailsAtZero) {
    struct Case { float seconds; const char* shown; bool fails; };
    const Case cases[] = {
        {125, "02:05", false}, {59.6f, "01:00", false}, {59.4f, "00:59", false}, {0.51f, "00:01", false},
        {1.5f, "00:02", false}, {0.5f, "00:00", true}, {0.0f, "00:00", true}, {-0.3f, "-01:00", false},
        {-1.2f, "-01:-01", false}, {600, "10:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CityWorld p(0);
        p.gm().UpdateLevelTimer(c.seconds);
        EXPECT_EQ(p.text("/Canvas/Timer"), c.shown);
        EXPECT_EQ(p.shown("/Canvas/FailedPanel"), c.fails);
        EXPECT_EQ(p.rec.log.contains("Level fail"), c.fails);
    }
}

TEST(CityModeManagerClock, CountsDownEveryFrameAndLosesTheLevelOnceAtZero) {
    CityWorld p(0, 0, 1);  // 3 s
    p.gm().ok();           // the instruction panel closed: driving
    p.run(1);
    EXPECT_EQ(p.text("/Canvas/Timer"), "00:02");
    bool lost = false;
    // 150 frames are 3 s. About 2 s are left at the start and the loss comes at 0.5 s, so roughly
    // 75 frames count down and the rest prove that the clock has stopped.
    for (int frame = 0; frame < 150; ++frame) {
        const float before = p.gm().totalTime;
        p.step();
        const float left = p.gm().totalTime;
        if (lost) {
            EXPECT_EQ(left, before) << "a lost level's clock has stopped";
            continue;
        }
        EXPECT_NEAR(before - left, 0.02f, 1e-5f);
        // The same window as in the table above, from 0 to 0.5 s, decides in each frame whether
        // the text reads 00:00 and the level is lost.
        const bool zero = left >= 0 && left <= 0.5f;
        EXPECT_EQ(p.text("/Canvas/Timer") == "00:00", zero) << left;
        if (zero) {
            lost = true;
            EXPECT_TRUE(p.shown("/Canvas/lossss"));
            // On the clock the failed panel comes in the same frame as the loss picture, whereas a
            // direct call of fail() brings it two seconds later.
            EXPECT_TRUE(p.shown("/Canvas/FailedPanel"));
            EXPECT_EQ(p.rec.audio.listenerVolume, 0.0f);
        } else {
            EXPECT_FALSE(p.shown("/Canvas/lossss")) << left;
        }
    }
    EXPECT_TRUE(lost);
    EXPECT_EQ(p.text("/Canvas/Timer"), "00:00");
    EXPECT_EQ(p.rec.log.count("Level fail"), 1) << "lost once, not again every frame";
}

// The game runs on behind these panels, but a level cannot be lost on the clock while the
// player reads one.
TEST(CityModeManagerClock, StandsStillBehindThePauseAndInstructionPanels) {
    {
        SCOPED_TRACE("paused");
        CityWorld p(0, 0, 1);  // 3 s
        p.gm().ok();
        p.run(1);
        p.gm().pause();
        EXPECT_TRUE(p.shown("/Canvas/PausePanel"));
        EXPECT_EQ(p.rec.audio.listenerVolume, 0.0f);
        const float left = p.gm().totalTime;
        // Ten seconds is far more than the 2 s left on the clock, so a clock still running behind
        // the panel would lose the level here.
        p.run(10);
        EXPECT_EQ(p.gm().totalTime, left);
        EXPECT_EQ(p.text("/Canvas/Timer"), "00:02");
        EXPECT_FALSE(p.shown("/Canvas/lossss"));
        p.gm().resume();
        EXPECT_FALSE(p.shown("/Canvas/PausePanel"));
        EXPECT_EQ(p.rec.audio.listenerVolume, 1.0f);
        p.run(1);
        EXPECT_NEAR(p.gm().totalTime, left - 1, 0.03f) << "and runs on after resume";
        // About 1 s is left at this point, so two more seconds carry the clock into the losing
        // window.
        p.run(2);
        EXPECT_TRUE(p.shown("/Canvas/lossss"));
    }
    {
        SCOPED_TRACE("instructions open");
        CityWorld p(0, 0, 1);
        EXPECT_TRUE(p.shown("/Canvas/Instruction0"));
        // ok() is not called here, so the instruction panel stays open and the clock must keep its
        // full 3 s.
        p.run(10);
        EXPECT_FLOAT_EQ(p.gm().totalTime, 3.0f);
        EXPECT_EQ(p.text("/Canvas/Timer"), "00:03");
        EXPECT_FALSE(p.shown("/Canvas/lossss"));
    }
}

// The money comes at once and the unlock comes later. Cash goes from 40 to 1040, and the 120 shown
// as earned goes onto the balance, from 5 to 125. The key Levels43 is the prefix Levels4 followed
// by level number 3.
TEST(CityModeManagerComplete, PaysTheRewardThenUnlocksAndShowsThePanel) {
    CityWorld p(3, 1, 0, [] {
        PrefStore::SetInt(Keys::TotalCash, 40);
        PrefStore::SetInt(Keys::totalBalance, 5);
    });
    p.gm().com();
    auto controller = p.vehicle()->getComponent<cw::VehicleController>();
    EXPECT_EQ(controller->idleEngineSoundVolume, 0.0f);
    EXPECT_EQ(controller->minEngineSoundPitch, 0.0f);
    EXPECT_FALSE(p.gm().musicplay->isPlaying());
    EXPECT_TRUE(p.rec.log.contains("Level Completed"));
    EXPECT_EQ(p.cash(), 1040);
    EXPECT_EQ(p.text("/Canvas/Earning"), "1040");
    EXPECT_EQ(p.rec.analytics.count("completed_city level_no=3"), 1);
    EXPECT_TRUE(p.rec.log.contains("3"));
    EXPECT_EQ(p.text("/Canvas/EarnCoin"), "120");
    EXPECT_EQ(p.text("/Canvas/TotalCoin"), "770");
    EXPECT_TRUE(p.shown("/Canvas/EarnCoin"));
    EXPECT_TRUE(p.shown("/Canvas/TotalCoin"));
    EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 125);
    EXPECT_TRUE(p.shown("/Canvas/FADE"));

    // The check passed in runs at 2.48 s, just before the panel, so the unlock must not be written
    // early. After 2.52 s it must be there.
    modetest::expectCompletionBeats(p, [] { EXPECT_FALSE(PrefStore::HasKey("Levels43")); });
    EXPECT_EQ(PrefStore::GetInt("Levels43"), 1);
    EXPECT_TRUE(p.rec.log.contains("unlocked"));
    EXPECT_FALSE(p.shown("/Canvas/FADE"));
    // Read again after the panel to show that the reward was paid once and not a second time with
    // the unlock.
    EXPECT_EQ(p.cash(), 1040);
}

// Without ram_ok the interstitial is dropped, but the level is still unlocked. The 3 s run goes
// past both the half second of the ad and the 2.5 s of the panel.
TEST(CityModeManagerComplete, NoInterstitialWithoutRamOk) {
    CityWorld p(0);
    p.rec.ads.ram_ok = false;
    p.gm().com();
    p.run(3);
    EXPECT_EQ(p.rec.ads.count("interstitial"), 0);
    EXPECT_EQ(PrefStore::GetInt("Levels40"), 1);
}

// The picture and the silence come at once and the panel after two seconds, checked at 1.98 s and
// 2.02 s. Failing pays nothing.
TEST(CityModeManagerFail, ShowsTheLossPictureThenTheFailedPanel) {
    CityWorld p(2);
    p.gm().fail();
    EXPECT_TRUE(p.rec.log.contains("Level fail"));
    EXPECT_TRUE(p.shown("/Canvas/lossss"));
    EXPECT_FALSE(p.shown("/Canvas/FailedPanel"));
    EXPECT_EQ(p.rec.audio.listenerVolume, 0.0f);
    p.run(1.98);
    EXPECT_FALSE(p.shown("/Canvas/FailedPanel"));
    p.run(0.04);
    EXPECT_TRUE(p.shown("/Canvas/FailedPanel"));
    EXPECT_EQ(p.cash(), 0);
}

TEST(CityModeManagerControls, EachSchemeButtonHighlightsItself) {
    // lit is the index into the lights array below, where 0 is the wheel, 1 tilt and 2 the
    // buttons.
    struct Case { void (GMcity::*op)(); cw::ControlScheme scheme; int lit; };
    for (Case c : {Case{&GMcity::tilt, cw::ControlScheme::Tilt, 1}, Case{&GMcity::buttons, cw::ControlScheme::Buttons, 2},
                   Case{&GMcity::steering, cw::ControlScheme::Wheel, 0}}) {
        CityWorld p(0);
        // The wheel is already the scheme after setup, so tilt is chosen first. Otherwise the
        // wheel case would pass even if its button did nothing.
        p.gm().tilt();
        (p.gm().*c.op)();
        EXPECT_EQ(cw::VehicleSettings::controlScheme, c.scheme);
        const char* lights[] = {"/Canvas/WheelOn", "/Canvas/TiltOn", "/Canvas/ButtonsOn"};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.shown(lights[k]), k == c.lit) << lights[k];
    }
}

// The first call leaves the wheel in place, and later calls switch between buttons and wheel. Tilt
// does not appear in the cycle, and the highlights do not follow these changes.
TEST(CityModeManagerControls, ControlChangeKeepsTheWheelFirstThenAlternates) {
    CityWorld p(0);
    const cw::ControlScheme expected[] = {cw::ControlScheme::Wheel, cw::ControlScheme::Buttons,
                                          cw::ControlScheme::Wheel, cw::ControlScheme::Buttons};
    for (cw::ControlScheme s : expected) {
        p.gm().controlchange();
        EXPECT_EQ(cw::VehicleSettings::controlScheme, s);
    }
    EXPECT_TRUE(p.shown("/Canvas/WheelOn")) << "highlights untouched";
}

TEST(CityModeManagerControls, NextMusicCyclesTheTracks) {
    CityWorld p(0);
    // An unknown button name must leave the track number alone. The loop then starts from track 0,
    // so the first press gives track1 and the third wraps round to track0.
    p.gm().buttonfunction("other");
    EXPECT_EQ(p.gm().musicL, 0);
    for (const char* track : {"track1", "track2", "track0", "track1"}) {
        const size_t before = p.rec.audio.plays.size();
        p.gm().buttonfunction("nextmusic");
        EXPECT_EQ(p.gm().musicplay->clip.name, track);
        // Changing the clip is not enough: each press must start exactly one new play.
        ASSERT_EQ(p.rec.audio.plays.size(), before + 1);
        EXPECT_EQ(p.rec.audio.plays.back().clip, track);
    }
}

// Up() raises the drag to 1, and own() and DRAGS_LOSE() each bring it back to 0.01. Up() is called
// again between them so that the second release has something to undo.
TEST(CityModeManagerControls, DragButtonsAndInstructionPanel) {
    CityWorld p(1, 1);
    p.gm().Up();
    EXPECT_FLOAT_EQ(p.body().drag, 1.0f);
    p.gm().own();
    EXPECT_FLOAT_EQ(p.body().drag, 0.01f);
    p.gm().Up();
    p.gm().DRAGS_LOSE();
    EXPECT_FLOAT_EQ(p.body().drag, 0.01f);
    EXPECT_TRUE(p.shown("/Canvas/Instruction1"));
    p.gm().ok();
    EXPECT_FALSE(p.shown("/Canvas/Instruction1"));
    // ok() closes the panel of the current level alone, so level 0's panel, which this scene also
    // shows, stays open.
    EXPECT_TRUE(p.shown("/Canvas/Instruction0"));
    EXPECT_TRUE(p.shown("/Canvas/Uimain"));
}

TEST(CityModeManagerFuel, PurchasesSpendCashOrAreRefused) {
    struct Case { void (GMcity::*op)(); int cash, after; bool panelKept; const char* note; };
    // Each purchase is tried with enough cash and with one unit too little. fule700 takes 750, so
    // 800 leaves 50 and 749 is refused. A refusal closes the panel for the first two purchases but
    // not for fule1000.
    const Case cases[] = {
        {&GMcity::fule500, 500, 0, true, nullptr},
        {&GMcity::fule500, 499, 499, false, nullptr},
        {&GMcity::fule700, 800, 50, true, nullptr},
        {&GMcity::fule700, 749, 749, false, "your balse is low then 750"},
        {&GMcity::fule1000, 1000, 0, true, nullptr},
        {&GMcity::fule1000, 999, 999, true, "your balse is low then 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        CityWorld p(0, 0, 0, [&] { PrefStore::SetInt(Keys::TotalCash, c.cash); });
        (p.gm().*c.op)();
        EXPECT_EQ(p.cash(), c.after);
        EXPECT_EQ(p.text("/Canvas/Earning"), std::to_string(c.after));
        // Reads the panel's own switch, so the result does not depend on whether its parent is
        // showing.
        EXPECT_EQ(p.find("/Canvas/FUELMAIN/FullPanel")->activeSelf(), c.panelKept);
        if (c.note) { EXPECT_TRUE(p.rec.log.contains(c.note)); }
    }
}

TEST(CityModeManagerFuel, PetrolReleasesTheVehicleAfterThreeSeconds) {
    for (int level : {4, 1}) {
        CityWorld p(level);
        // The drag is set by hand to stand for a held vehicle. It must stay at 10 until three
        // seconds have passed and then drop to 0. The arrow appears on level 4 and not on level 1.
        p.body().drag = 10;
        p.gm().PETROLPASY();
        EXPECT_EQ(p.shown("/arow02"), level == 4);
        p.run(2.98);
        EXPECT_FLOAT_EQ(p.body().drag, 10.0f);
        EXPECT_TRUE(p.shown("/Canvas/imageblackfuel"));
        p.run(0.04);
        EXPECT_FLOAT_EQ(p.body().drag, 0.0f);
        EXPECT_FALSE(p.shown("/Canvas/imageblackfuel"));
    }
}

TEST(CityModeManagerOpenings, LevelFourShowsTheEngineButtonAfterItsOpening) {
    CityWorld p(4);
    // The beats add up: 7.98, 8.02, 9.96 and 10.04 s. The fade and camera therefore come on at 8
    // s, and at 10 s they go off and the engine button appears.
    modetest::expectBeats(p, {{0, {{"/Canvas/EngineButton", false}}},
                              {7.98, {{"/Canvas/fade2", false}}},
                              {0.04, {{"/Canvas/fade2", true}, {"/l_1cam", true}}},
                              {1.94, {{"/Canvas/EngineButton", false}}},
                              {0.08, {{"/Canvas/fade2", false}, {"/l_1cam", false}, {"/Canvas/EngineButton", true}}}});
}

TEST(CityModeManagerOpenings, LevelTwoEnablesItsTriggerAndKeepsTheEngineButtonHidden) {
    CityWorld p(2);
    // The trigger is switched on and the scene object off at 8 s. Five more seconds show that this
    // opening, unlike level 4's, does not bring the engine button.
    modetest::expectBeats(p, {{0, {{"/Canvas/EngineButton", false}}},
                              {7.98, {{"/Triger02", false}, {"/l_2scn", true}}},
                              {0.04, {{"/Triger02", true}, {"/l_2scn", false}}},
                              {5, {{"/Canvas/EngineButton", false}}}});
}

TEST(CityModeManagerOpenings, OtherLevelsHaveNoOpening) {
    CityWorld p(1);
    // Eleven seconds is longer than either opening, so one started by mistake would have changed
    // these objects by now.
    p.run(11);
    EXPECT_TRUE(p.shown("/Canvas/EngineButton"));
    EXPECT_FALSE(p.shown("/Triger02"));
    EXPECT_TRUE(p.shown("/l_1cam"));
    p.gm().inst();  // the level-4 opening on demand
    p.run(10.02);
    EXPECT_FALSE(p.shown("/l_1cam"));
}

// From level 1 the mode reloads with level 2. Level 4 has no following level, so the menu is
// loaded and the level number stays at 4.
TEST(CityModeManagerLeaving, NextGoesToTheFollowingLevelOrTheMenuAfterFourSeconds) {
    struct Case { int level; const char* scene; int after; };
    for (Case c : {Case{1, SceneId::Citymode, 2}, Case{4, SceneId::MainMenu, 4}}) {
        SCOPED_TRACE(c.level);
        CityWorld p(c.level);
        p.gm().pause();
        p.gm().next();
        EXPECT_TRUE(p.shown("/Canvas/LoadingL"));
        EXPECT_EQ(p.rec.audio.listenerVolume, 1.0f);
        // The fixture has already asked for this scene once when it is the city mode, so the
        // requests are counted from here.
        const int before = p.loads(c.scene);
        p.run(3.98);
        EXPECT_EQ(p.loads(c.scene), before);
        p.run(0.04);
        EXPECT_EQ(p.loads(c.scene), before + 1);
        EXPECT_EQ(Levels4_Lumbrix::LevelNo4, c.after);
        // A load is first only a request; the scene becomes the active one during the next step.
        p.step();
        EXPECT_EQ(p.w->scenes().activeName(), c.scene);
        if (c.after == 2) { EXPECT_TRUE(p.shown("/Level2")); }
    }
}

// Restart and Retsart wait three seconds behind the loading picture, and of the two just Restart
// hides the banner. REEEE loads at once, so its case skips the waiting checks.
TEST(CityModeManagerLeaving, RestartsReloadAfterThreeSecondsAndReeeeAtOnce) {
    struct Case { void (GMcity::*op)(); double delay; bool hidesBanner; };
    for (Case c : {Case{&GMcity::Restart, 3, true}, Case{&GMcity::Retsart, 3, false}, Case{&GMcity::REEEE, 0, false}}) {
        CityWorld p(1);
        p.rec.ads.showBanner(cw::BannerPlace::BottomLeftRect);
        p.gm().fail();
        const int before = p.loads(SceneId::Citymode);
        (p.gm().*c.op)();
        if (c.delay > 0) {
            EXPECT_TRUE(p.shown("/Canvas/LoadingL"));
            p.run(c.delay - 0.02);
            EXPECT_EQ(p.loads(SceneId::Citymode), before);
            // Two frames are taken, from 2.98 to 3.02 s, so that rounding in the summed frame
            // times cannot leave the wait just short of its end.
            p.step();
            p.step();
            EXPECT_EQ(p.rec.audio.listenerVolume, 1.0f);
        }
        EXPECT_EQ(p.loads(SceneId::Citymode), before + 1);
        EXPECT_EQ(p.rec.ads.count("hide bottom-left"), c.hidesBanner ? 1 : 0);
        EXPECT_EQ(Levels4_Lumbrix::LevelNo4, 1);
    }
}

// The load is requested within the call itself, with no step needed. The first world has no banner
// and must record no hide call; the second shows one and must hide it once.
TEST(CityModeManagerLeaving, HomeLoadsTheMenuLoaderAndHidesTheBottomBanner) {
    CityWorld p(0);
    p.gm().Home();
    EXPECT_EQ(p.rec.ads.count("hide bottom-left"), 0) << "no banner, nothing to hide";
    EXPECT_EQ(p.loads(SceneId::Splash_LOdings2), 1);
    CityWorld q(0);
    q.rec.ads.showBanner(cw::BannerPlace::BottomLeftRect);
    q.gm().Home();
    EXPECT_EQ(q.rec.ads.count("hide bottom-left"), 1);
}

TEST(CityModeManagerAds, BannerSwitchesFollowRamOk) {
    CityWorld p(0);
    p.gm().larg_on();
    p.gm().banner_on();
    // Each switch must remove the other banner: banner_on() hides the large one before it shows
    // the top one, and going back to larg_on() ends by hiding the top one.
    const std::vector<std::string> calls = {"show top-left 350", "hide top-left", "show top"};
    EXPECT_EQ(p.rec.ads.calls, calls);
    p.gm().larg_on();
    EXPECT_EQ(p.rec.ads.calls.back(), "hide top");
    p.rec.ads.ram_ok = false;
    // From here on no ad call may be added, neither a show nor a hide, so comparing the length of
    // the list is enough.
    const size_t n = p.rec.ads.calls.size();
    p.gm().larg_on();
    p.gm().banner_on();
    p.gm().ad();
    EXPECT_EQ(p.rec.ads.calls.size(), n);
}
