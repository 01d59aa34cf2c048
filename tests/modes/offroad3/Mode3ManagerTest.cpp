/*
 * Exercises the offroad manager through its public handlers. A typical test builds a Mode3World
 * for a level, calls a handler as a button would, advances simulated time and then compares
 * visible objects, stored keys and the recorded ad, audio and log calls. Delays are pinned from
 * both sides: one run stops just short of the expected moment and a second goes just past it.
 * Shared static state makes the order of worlds matter, so cases that need a fresh start build
 * their own world.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/offroad3/Mode3Fixture.h"

using mode3test::Mode3World;

// The cases take the first level, a middle one and the last, each with a different vehicle, so a
// mix-up of level index and vehicle index would show.
TEST(Mode3ManagerSetup, PlacesTheChosenVehicleOnTheChosenLevel) {
    struct Case { int level, vehicle; };
    for (Case c : {Case{0, 0}, Case{3, 2}, Case{7, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The horn choice is stored in the prepare step because set-up reads it while the scene
        // starts; written later, it would come too late for the clip check.
        Mode3World p(c.level, c.vehicle, [](Mode3World&) { PrefStore::SetInt(Keys::horn, 1); });
        for (int v = 0; v < mode3test::kVehicles; ++v) {
            EXPECT_EQ(p.shown("/Vehicle" + std::to_string(v)), v == c.vehicle);
            EXPECT_EQ(p.shown("/Default" + std::to_string(v)), v == c.vehicle);
        }
        for (int k = 0; k < mode3test::kLevels; ++k) EXPECT_EQ(p.shown("/Level" + std::to_string(k)), k == c.level);
        // Poses are numbered from one: level 7 gives f = 8, so the vehicle must stand at x = 800
        // with yaw 80.
        const float f = static_cast<float>(c.level + 1);
        EXPECT_NEAR(p.vehicle()->position().x, Mode3World::kStartX * f, 1e-4f);
        EXPECT_NEAR(p.vehicle()->eulerAngles().y, 10 * f, 0.01f);
        EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
        EXPECT_TRUE(p.shown("/WheelOn"));
        EXPECT_FALSE(p.shown("/ButtonsOn"));
        EXPECT_FALSE(p.shown("/TiltOn"));
        EXPECT_EQ(p.gm().horn->clip.name, "horn1");
        EXPECT_EQ(p.rec.app.sleepTimeout, -1);
        // The vehicle's own set-up runs after the manager's, so its frame rate wins.
        EXPECT_EQ(p.rec.app.targetFrameRate, 0);
        EXPECT_EQ(p.rec.audio.listenerVolume, 1.0f);
        EXPECT_TRUE(Gameplay3_Lumbrix::instance.get() == &p.gm());
        EXPECT_TRUE(Playermode3_Lumbrix::instance.get() == &p.pm());
        EXPECT_TRUE(p.rec.ads.calls.empty()) << "set-up neither shows nor hides banners";
        EXPECT_EQ(p.rec.log.warnings(), 0);
    }
}

// Levels 10 and 11 lie beyond the eight that the fixture builds, so set-up must cope with an index
// that has no pose or Level object. A null terrain means that none of the five objects may be
// visible.
TEST(Mode3ManagerSetup, TerrainFollowsTheLevel) {
    struct Case { int level; const char* terrain; bool snow; };
    const Case cases[] = {{0, "rocktern2", false},    {1, "deserttexture", false}, {2, "terraintexture", true},
                          {3, "rockterrain", false},  {4, "maintexture", false},   {7, "maintexture", false},
                          {10, "maintexture", false}, {11, nullptr, false}};
    const char* all[] = {"maintexture", "deserttexture", "terraintexture", "rockterrain", "rocktern2"};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Mode3World p(c.level);
        // The null check comes first because comparing a string with a null pointer is undefined;
        // for level 11 it makes the expected value false for every name.
        for (const char* t : all) EXPECT_EQ(p.shown(std::string("/") + t), c.terrain && std::string(t) == c.terrain) << t;
        EXPECT_EQ(p.shown("/snowpart"), c.snow);
        EXPECT_EQ(p.w->scenes().looks().skybox.name, c.snow ? "skysnow" : "");
    }
}

// The checks on level 4 come before the level 6 world is built, since that constructor overwrites
// the shared level number.
TEST(Mode3ManagerSetup, LevelFourShowsTheStartButtonAndLevelSixPlaysItsOpening) {
    Mode3World four(4);
    EXPECT_TRUE(four.shown("/startbtnnn"));
    EXPECT_TRUE(four.shown("/Vehicle0"));

    Mode3World six(6);
    // Beat times are steps from the previous beat, not absolute times. The second beat therefore
    // ends at 4.1 seconds, after the change from camera 0 to camera 1.
    modetest::expectBeats(six, {{0, {{"/startbtnnn", false}, {"/Vehicle0", false}, {"/L8Cam0", true}}},
                                {4.1, {{"/L8Cam0", false}, {"/L8Cam1", true}}}});
    // Brings the clock to 15.3 seconds, with the last camera still on. The final beat adds 0.4, so
    // the vehicle must appear between 15.3 and 15.7 seconds.
    six.run(15.3 - 4.1);
    modetest::expectBeats(six, {{0, {{"/Vehicle0", false}, {"/L8Cam5", true}, {"/POPULATIONL8", true}}},
                                {0.4, {{"/Vehicle0", true}, {"/startbtnnn", true}, {"/EXTRAL_8", true},
                                       {"/L8Cam5", false}, {"/POPULATIONL8", false}, {"/l82nd", false},
                                       {"/l81st", false}, {"/l8fade", false}}}});
    EXPECT_TRUE(Playermode3_Lumbrix::instance.get() == &six.pm()) << "the vehicle registers when it first shows";
}

TEST(Mode3ManagerSetup, ASecondManagerRemovesItselfAndKeepsTheFirst) {
    Mode3World p(1);
    Gameplay3_Lumbrix* first = &p.gm();
    cw::GameObject& extra = p.w->create("Manager2");
    // The component is added while the object is inactive, so the second manager starts up only at
    // setActive(true), when the first is already registered.
    extra.setActive(false);
    extra.addComponent<Gameplay3_Lumbrix>();
    extra.setActive(true);
    p.step();
    EXPECT_TRUE(Gameplay3_Lumbrix::instance.get() == first);
    EXPECT_FALSE(p.find("/Manager2")) << "the duplicate's object is destroyed";
}

// Set-up has already chosen Wheel, so the first press changes nothing visible and the second
// reaches Buttons. From then on each press switches.
TEST(Mode3ManagerControls, ToggleNeedsTwoPressesToReachButtons) {
    Mode3World p(0);
    p.gm().SWitchCtrl_2();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
    EXPECT_TRUE(p.rec.log.contains("steering orking"));
    EXPECT_TRUE(p.shown("/WheelOn"));
    p.gm().SWitchCtrl_2();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Buttons);
    EXPECT_TRUE(p.shown("/ButtonsOn"));
    EXPECT_FALSE(p.shown("/WheelOn"));
    p.gm().SWitchCtrl_2();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
    // A counter value outside the toggle's own states must leave both the scheme and the counter
    // alone.
    p.gm().Conter = 5;
    p.gm().SWitchCtrl_2();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel) << "other values do nothing";
    EXPECT_EQ(p.gm().Conter, 5);
}

// The cases share one world, so each starts with the previous image lit. That proves a handler
// turns the old highlight off as well as its own on; the first case starts from the Wheel image
// left by set-up.
TEST(Mode3ManagerControls, EachControlButtonHighlightsOnlyItsImage) {
    struct Case { void (Gameplay3_Lumbrix::*op)(); cw::ControlScheme scheme; const char* lit; };
    const Case cases[] = {{&Gameplay3_Lumbrix::button, cw::ControlScheme::Buttons, "ButtonsOn"},
                          {&Gameplay3_Lumbrix::tilt, cw::ControlScheme::Tilt, "TiltOn"},
                          {&Gameplay3_Lumbrix::streeng, cw::ControlScheme::Wheel, "WheelOn"}};
    Mode3World p(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        (p.gm().*c.op)();
        EXPECT_EQ(cw::VehicleSettings::controlScheme, c.scheme);
        for (const char* img : {"ButtonsOn", "TiltOn", "WheelOn"})
            EXPECT_EQ(p.shown(std::string("/") + img), std::string(img) == c.lit) << img;
    }
}

// Rows alternate between showing the Boost and the Default button, so each call has to swap the
// pair back. In the last pair the speed stays at 40 and only the torque moves, from 7000 to 4000.
TEST(Mode3ManagerControls, SpeedTogglesSetTheLimitsAndSwapTheirButtons) {
    struct Case { void (Gameplay3_Lumbrix::*op)(); float speed, torque; bool boosted; };
    const Case cases[] = {{&Gameplay3_Lumbrix::default1, 70, 8000, true}, {&Gameplay3_Lumbrix::X2, 45, 5500, false},
                          {&Gameplay3_Lumbrix::default2, 70, 7000, true}, {&Gameplay3_Lumbrix::speedboost2, 45, 4000, false},
                          {&Gameplay3_Lumbrix::default3, 40, 7000, true}, {&Gameplay3_Lumbrix::speedboost3, 40, 4000, false}};
    // Vehicle 2 is chosen so that a handler working on index 0 by mistake would fail, which the
    // Boost0 check below also guards.
    Mode3World p(0, 2);
    for (const Case& c : cases) {
        (p.gm().*c.op)();
        auto controller = p.vehicle()->getComponent<cw::VehicleController>();
        EXPECT_EQ(controller->maxspeed, c.speed);
        EXPECT_EQ(controller->maxEngineTorque, c.torque);
        EXPECT_EQ(p.shown("/Default2"), !c.boosted);
        EXPECT_EQ(p.shown("/Boost2"), c.boosted);
        EXPECT_FALSE(p.shown("/Boost0"));
    }
    // Up raises the drag to 1, and own brings back the 0.01 that the fixture gave the body.
    p.gm().Up();
    EXPECT_EQ(p.drag(), 1.0f);
    p.gm().own();
    EXPECT_EQ(p.drag(), 0.01f);
}

// Among the levels 0 to 7 visited here, INFO is expected at 0 and 5. The instruction sheet has no
// such limit: INFORMATOIN opens the one belonging to the current level on all eight, and INFOOK
// closes it.
TEST(Mode3ManagerControls, InformationButtonOnlyOnItsLevels) {
    for (int level = 0; level < mode3test::kLevels; ++level) {
        Mode3World p(level);
        p.gm().startbtn();
        EXPECT_EQ(p.shown("/INFO"), level == 0 || level == 5 || level == 8) << level;
        p.gm().INFORMATOIN();
        EXPECT_TRUE(p.shown("/Instruction" + std::to_string(level)));
        p.gm().INFOOK();
        EXPECT_FALSE(p.shown("/Instruction" + std::to_string(level)));
    }
}

TEST(Mode3ManagerControls, FuelButtonsSetTheirBarStates) {
    Mode3World p(0);
    auto bar = p.gm().FUELimagebar;
    p.gm().sevenHUMD();
    EXPECT_TRUE(bar->getBool("FUEL1"));
    // Checked before the next two calls, so that FUEL0 being true afterwards must come from them.
    // FUEL0 and FUEL2 then stand together.
    EXPECT_FALSE(bar->getBool("FUEL0"));
    p.gm().FIVEHUMD();
    p.gm().tenhundrd();
    EXPECT_TRUE(bar->getBool("FUEL0"));
    EXPECT_TRUE(bar->getBool("FUEL2"));
}

TEST(Mode3ManagerCompletion, PaysTheFixedRewardAndMarksTheLevel) {
    Mode3World p(3, 0, [](Mode3World&) {
        PrefStore::SetInt(Keys::TotalCash, 1200);
        PrefStore::SetInt(Keys::totalBalance, 40);
    });
    // Turned off to show that the completion ad ignores this flag, unlike the ad buttons tested
    // further down.
    p.rec.ads.ram_ok = false;
    ASSERT_TRUE(p.enter("coin"));
    // Made visible by hand so that its disappearance together with the panel's arrival can be
    // observed.
    p.gm().fade->setActive(true);
    p.gm().Complete();
    // The ad is already recorded at 2.4 seconds, while the panel and the payment arrive between
    // 2.4 and 2.6.
    p.run(2.4);
    EXPECT_FALSE(p.shown("/CompletePanel"));
    EXPECT_EQ(p.key(Keys::TotalCash), 1200);
    EXPECT_EQ(p.rec.ads.count("interstitial"), 1) << "shown whatever ram_ok holds";
    p.run(0.2);
    EXPECT_TRUE(p.shown("/CompletePanel"));
    EXPECT_FALSE(p.shown("/fade"));
    EXPECT_EQ(p.key("LevelsT3"), 1);
    // Both saved sums grow by 500: 1200 becomes 1700 and 40 becomes 540. The coin picked up
    // earlier shows in the texts as 100 earned and 500 + 100 = 600 in total, but is not part of
    // this payment.
    EXPECT_EQ(p.key(Keys::TotalCash), 1700);
    EXPECT_EQ(p.key(Keys::totalBalance), 540);
    EXPECT_EQ(p.text("/TotalCoins"), "500$");
    EXPECT_EQ(p.text("/EarnCoin"), "100");
    EXPECT_EQ(p.text("/TotalCoin"), "600");
    EXPECT_EQ(p.key(Keys::Unlockedlevels), 0);
    EXPECT_TRUE(p.rec.analytics.events.empty());
    // The level's key is "LevelsT" followed by the plain number, so a zero-padded spelling must
    // not appear.
    EXPECT_FALSE(PrefStore::HasKey("LevelsT03"));
}

// The second call comes while the first is still waiting and does not cancel it. Both have
// finished by the fourth second, giving 2 * 500 = 1000 in each sum and two ads.
TEST(Mode3ManagerCompletion, CompletingTwicePaysTwice) {
    Mode3World p(5);
    p.gm().Complete();
    p.run(1);
    p.gm().Complete();
    p.run(3);
    EXPECT_EQ(p.key(Keys::TotalCash), 1000);
    EXPECT_EQ(p.key(Keys::totalBalance), 1000);
    EXPECT_EQ(p.rec.ads.count("interstitial"), 2);
}

TEST(Mode3ManagerFailure, ShowsTheLossAndStillCreditsTheBalance) {
    Mode3World p(2, 0, [](Mode3World&) { PrefStore::SetInt(Keys::TotalCash, 300); });
    p.hit("/Wall");
    // A collision may show one of the first four notes, so the test accepts whichever it was. It
    // needs one visible so that hiding the notes in fail means something.
    ASSERT_TRUE(p.pm().Note[0]->activeSelf() || p.pm().Note[1]->activeSelf() || p.pm().Note[2]->activeSelf() ||
                p.pm().Note[3]->activeSelf());
    p.gm().fail();
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(p.shown("/Notes/Note" + std::to_string(k)));
    EXPECT_TRUE(p.rec.log.contains("Level fail"));
    EXPECT_EQ(p.rec.audio.listenerVolume, 0.0f);
    // The mute and the log line are immediate, but the loss image is checked after one step. The
    // panel then replaces it between 1.9 and 2.1 seconds.
    p.step();
    modetest::expectBeats(p, {{0, {{"/lossimage", true}, {"/ui", false}}},
                              {1.9, {{"/FailedPanel", false}}},
                              {0.2, {{"/FailedPanel", true}, {"/lossimage", false}}}});
    // Failure adds 500 to the balance, while the cash stays at 300 and no level key is written.
    EXPECT_EQ(p.key(Keys::totalBalance), 500);
    EXPECT_EQ(p.key(Keys::TotalCash), 300);
    EXPECT_FALSE(PrefStore::HasKey("LevelsT2"));
    EXPECT_EQ(p.text("/FailEarn"), "scene");
    EXPECT_EQ(p.text("/FailTotal"), "scene");
    EXPECT_TRUE(p.rec.ads.calls.empty());
}

// The time scale stays at 1, so the game and any running delays go on behind the pause panel.
TEST(Mode3ManagerPanels, PauseAndResumeOnlyMuteAndShowPanels) {
    Mode3World p(0);
    p.gm().Pause();
    EXPECT_TRUE(p.shown("/PausePanel"));
    EXPECT_EQ(p.rec.audio.listenerVolume, 0.0f);
    EXPECT_EQ(p.w->time().timeScale, 1.0f);
    p.gm().resume();
    EXPECT_FALSE(p.shown("/PausePanel"));
    EXPECT_EQ(p.rec.audio.listenerVolume, 1.0f);
    EXPECT_TRUE(p.rec.ads.calls.empty());
}

// No unlock is stored beforehand, yet level 3 opens. The number is checked after the load, and the
// visible Level3 object proves that the rebuilt scene used it.
TEST(Mode3ManagerLeaving, NextPlaysTheFollowingLevelWithoutLookingAtUnlocks) {
    Mode3World p(2);
    p.gm().Next();
    EXPECT_TRUE(p.shown("/LoadingL"));
    p.run(3.9);
    EXPECT_EQ(p.reloads(), 0);
    p.run(0.2);
    EXPECT_EQ(Levels3_Lumbrix::LevelNo1, 3);
    EXPECT_TRUE(p.rec.log.contains("koko"));
    EXPECT_TRUE(p.shown("/Level3")) << "the reloaded scene plays level 3";
    EXPECT_EQ(p.reloads(), 1);
}

// Level 7 has no successor, so the level number must stay at 7 and the main menu is loaded instead
// of the scene itself.
TEST(Mode3ManagerLeaving, NextOnTheLastLevelReturnsToTheMainMenu) {
    Mode3World p(mode3test::kLevels - 1);
    p.gm().Next();
    p.run(4.1);
    EXPECT_EQ(p.loads(SceneId::MainMenu), 1);
    EXPECT_TRUE(Gameplay3_Lumbrix::gameplaytoMOODSSELECTION);
    EXPECT_EQ(Levels3_Lumbrix::LevelNo1, mode3test::kLevels - 1);
    EXPECT_EQ(p.reloads(), 0);
}

// Each block destroys its world before the next begins, and that clears the two static flags.
// Without it, the garage flag from the first block would break the check that it is down in the
// second.
TEST(Mode3ManagerLeaving, GarageModeHomeAndRestart) {
    {
        Mode3World p(1);
        p.gm().togarage();
        p.run(4.9);
        EXPECT_EQ(p.loads(SceneId::Privicypanel), 0);
        p.run(0.2);
        EXPECT_EQ(p.loads(SceneId::Privicypanel), 1);
        EXPECT_TRUE(Gameplay3_Lumbrix::gameplaytogarage);
        EXPECT_FALSE(Gameplay3_Lumbrix::gameplaytoMOODSSELECTION);
    }
    {
        Mode3World p(1);
        p.gm().GAMEPLAYTOMODE();
        p.run(5.1);
        EXPECT_EQ(p.loads(SceneId::Privicypanel), 1);
        EXPECT_TRUE(Gameplay3_Lumbrix::gameplaytoMOODSSELECTION);
        EXPECT_FALSE(Gameplay3_Lumbrix::gameplaytogarage);
    }
    {
        Mode3World p(1);
        p.gm().Pause();
        // Home loads at once, with no run needed, and must restore the volume that Pause set to 0.
        p.gm().Home();
        EXPECT_EQ(p.loads(SceneId::Splash_LOdings2), 1);
        EXPECT_EQ(p.rec.audio.listenerVolume, 1.0f);
        EXPECT_TRUE(p.rec.ads.calls.empty());
    }
    {
        Mode3World p(1);
        // The reload falls between 2.9 and 3.1 seconds and keeps the level number, in contrast to
        // Next.
        p.gm().Retsart();
        EXPECT_TRUE(p.shown("/LoadingL"));
        p.run(2.9);
        EXPECT_EQ(p.reloads(), 0);
        p.run(0.2);
        EXPECT_EQ(p.reloads(), 1);
        EXPECT_EQ(Levels3_Lumbrix::LevelNo1, 1);
    }
}

TEST(Mode3ManagerAds, AdButtonsAreGatedByMemoryFlag) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        Mode3World p(0);
        // Set after the scene has started, so the handlers must read the flag at the moment of the
        // press.
        p.rec.ads.ram_ok = ok;
        p.gm().ad();
        p.gm().larg_on();
        p.gm().banner_on();
        EXPECT_EQ(p.rec.ads.count("interstitial"), ok ? 1 : 0);
        EXPECT_EQ(p.rec.ads.calls.empty(), !ok);
    }
}

TEST(Mode3ManagerQuality, OnlyWhenBoundAndByMemorySize) {
    for (const modetest::QualityRow& c : modetest::kQualityByMemory) {
        SCOPED_TRACE(c.memory);
        // The memory size is supplied in the prepare step, before set-up runs. The level must
        // still be 7 afterwards, and only the explicit quality call may move it to the row's value
        // and set the far clip distance.
        Mode3World p(0, 0, modetest::withMemory(c.memory));
        EXPECT_EQ(p.rec.app.qualityLevel, 7) << "set-up does not apply quality";
        p.gm().quality();
        EXPECT_EQ(p.rec.app.qualityLevel, c.quality);
        EXPECT_EQ(p.gm().mycamera->farClipPlane, c.farClip);
    }
}

TEST(Mode3ManagerSkip, ClosesTheCutSceneCamerasAfterTheFade) {
    Mode3World p(0);
    // Imitates the middle of a cut scene: vehicle camera and driving overlay off, shutter on. All
    // three must be reversed by skip.
    p.gm().rcccam->setActive(false);
    p.gm().ui->setActive(false);
    p.gm().FADESHUTTER->setActive(true);
    p.gm().skip();
    EXPECT_TRUE(p.shown("/l8fade"));
    EXPECT_FALSE(p.shown("/FADESHUTTER"));
    // The fade covers the switch, so the skip cameras are still on at 1.4 seconds and off by 1.6.
    p.run(1.4);
    EXPECT_TRUE(p.shown("/SkipCam0"));
    p.run(0.2);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(p.shown("/SkipCam" + std::to_string(k)));
    EXPECT_TRUE(p.shown("/rcccam"));
    EXPECT_TRUE(p.shown("/ui"));
    EXPECT_FALSE(p.shown("/l8fade"));
    // The fixture builds this object hidden, so the check shows that skip does not turn it on.
    EXPECT_FALSE(p.shown("/cows"));
}
