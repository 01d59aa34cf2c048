/*
 * Plays the offroad mode from outside: an OffroadWorld is built for a level and vehicle, the
 * Gameplay manager's methods are called or trigger objects are entered, and the scene, sound, ads
 * and saved values are checked. A hook passed to the world prepares state before the manager's
 * set-up runs. Delayed effects are tested by running simulated time to just short of the due
 * moment and then just past it. The way out of a level is carried in static flags and
 * LevelSelection::levelNO, and timer::held is a global, so such state has to start clean for each
 * world.
 */
#include <gtest/gtest.h>

#include "world/timer.h"

#include <string>

#include "modes/offroad/OffroadModeFixture.h"

using offroadtest::OffroadWorld;

TEST(OffroadModeSetup, PlacesAndShowsTheChosenVehicleAndLevel) {
    OffroadWorld m(3, 1, [](OffroadWorld& o) {
        // The time scale, volume and banners are put in a bad state on purpose, as if left by an
        // earlier screen, so that the normal values below must come from set-up.
        o.w->time().timeScale = 0.5f;
        o.rec.audio.listenerVolume = 0;
        PrefStore::SetString(Keys::PlayerName, "Ayla");
        PrefStore::SetInt(Keys::Profile, 2);
        o.rec.ads.showBanner(cw::BannerPlace::TopRight);
        o.rec.ads.showBanner(cw::BannerPlace::BottomLeftRect);
    });
    EXPECT_TRUE(m.shown("/Vehicle1"));
    EXPECT_FALSE(m.shown("/Vehicle0"));
    EXPECT_NEAR(m.vehicle()->position().x, 40, 1e-3);
    EXPECT_NEAR(m.vehicle()->position().z, 12, 1e-3);
    EXPECT_NEAR(m.vehicle()->eulerAngles().y, 80, 1e-2);
    for (int k = 0; k < offroadtest::kLevels; ++k) EXPECT_EQ(m.shown("/Level" + std::to_string(k)), k == 3) << k;
    // The button set follows the vehicle, not the level: vehicle 1 gets Default1, although the
    // level is 3.
    EXPECT_TRUE(m.shown("/Canvas/Default1"));
    EXPECT_FALSE(m.shown("/Canvas/Default0"));
    EXPECT_TRUE(m.shown("/Canvas/StartButton"));
    EXPECT_EQ(m.find("/Canvas/Steering")->getComponent<cw::Image>()->sprite.name, "wheel0");
    EXPECT_EQ(m.find("/Manager/Horn")->getComponent<cw::AudioSource>()->clip.name, "horn0");
    EXPECT_EQ(m.find("/Canvas/Avatar")->getComponent<cw::Image>()->sprite.name, "avatar2");
    EXPECT_EQ(m.text("/Canvas/Name"), "Ayla");
    EXPECT_FLOAT_EQ(m.w->time().timeScale, 1);
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
    EXPECT_EQ(m.rec.app.sleepTimeout, -1);
    // The vehicle's own set-up runs after the manager's, so its frame rate wins.
    EXPECT_EQ(m.rec.app.targetFrameRate, 0);
    EXPECT_EQ(m.rec.ads.count("hide top-right"), 1);
    EXPECT_EQ(m.rec.ads.count("hide bottom-left"), 1);
    EXPECT_EQ(m.warnings(), 0);
}

TEST(OffroadModeSetup, TerrainFollowsTheLevel) {
    const char* terrains[] = {"MainTerrain", "DesertTerrain", "SnowTerrain", "RockTerrain", "RockTerrain2"};
    struct Row { int level; int terrain; bool snow; };  // terrain -1: none
    // Levels 0 to 4 have a terrain each, the rows for 5 and 10 go back to the main one, and 11 has
    // none. Snow falls on level 2 alone among these rows.
    const Row rows[] = {{0, 0, false}, {1, 1, false}, {2, 2, true}, {3, 3, false}, {4, 4, false},
                        {5, 0, false}, {10, 0, false}, {11, -1, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        OffroadWorld m(r.level, 0);
        // A terrain of -1 matches no index, so for level 11 all five must be hidden.
        for (int t = 0; t < 5; ++t) EXPECT_EQ(m.shown(std::string("/") + terrains[t]), t == r.terrain) << terrains[t];
        EXPECT_EQ(m.shown("/Snow"), r.snow);
    }
}

TEST(OffroadModeSetup, QualityFromMemorySize) {
    for (const modetest::QualityRow& r : modetest::kQualityByMemory) {
        SCOPED_TRACE(r.memory);
        // Memory size goes in through the hook, because quality and view distance are chosen
        // during set-up and checked without running a frame.
        OffroadWorld m(1, 0, modetest::withMemory(r.memory));
        EXPECT_EQ(m.rec.app.qualityLevel, r.quality);
        EXPECT_FLOAT_EQ(m.find("/MainCamera")->getComponent<cw::Camera>()->farClipPlane, r.farClip);
    }
}

TEST(OffroadModeSetup, LevelZeroWaitsForTheWalkIn) {
    OffroadWorld m(0, 0);
    // Twenty seconds is longer than level 4's whole opening of about 15.5 seconds. The vehicle and
    // start button therefore do not come from a timer here.
    m.run(20);
    EXPECT_FALSE(m.shown("/Vehicle0"));
    EXPECT_FALSE(m.shown("/Canvas/StartButton"));
}

TEST(OffroadModeOpening, LevelFourShowsVehicleAfterTheCameraRun) {
    OffroadWorld m(4, 1);
    // The second wait is added to the first, so the cameras change over by 4.04 seconds.
    modetest::expectBeats(m, {{0, {{"/Vehicle1", false}, {"/Canvas/StartButton", false}, {"/L8Cam0", true}}},
                              {4.04, {{"/L8Cam0", false}, {"/L8Cam1", true}}}});
    m.run(5);  // 9.04: camera 3 was switched on and off in one step
    EXPECT_FALSE(m.shown("/L8Cam3"));
    EXPECT_TRUE(m.shown("/L8Cam4"));
    EXPECT_TRUE(m.shown("/L8Sound"));
    EXPECT_TRUE(m.shown("/L8Second"));
    EXPECT_FALSE(m.shown("/L8First"));
    m.run(2.1);  // 11.14
    EXPECT_TRUE(m.shown("/L8Cam5"));
    EXPECT_TRUE(m.shown("/Population"));
    m.run(4.3);  // 15.44
    EXPECT_TRUE(m.shown("/Canvas/L8Fade"));
    // The fade is already up while the vehicle is still hidden, so the change from camera run to
    // play happens behind it.
    EXPECT_FALSE(m.shown("/Vehicle1"));
    m.run(0.12);  // 15.56
    EXPECT_TRUE(m.shown("/Vehicle1"));
    EXPECT_TRUE(m.shown("/Canvas/StartButton"));
    EXPECT_TRUE(m.shown("/Extra"));
    // Everything that belonged to the opening has to be off again, or it would stay in the scene
    // during play.
    for (const char* gone : {"/L8Cam5", "/Canvas/L8Fade", "/Population", "/L8Second"}) EXPECT_FALSE(m.shown(gone)) << gone;
    EXPECT_EQ(m.warnings(), 0);
}

TEST(OffroadModeButtons, InformationButtonOnlyOnItsLevels) {
    for (int level : {1, 5, 8, 9, 10}) {
        SCOPED_TRACE(level);
        OffroadWorld m(level, 0);
        // The Info button appears on pressing start, so the call has to come before the check.
        m.gm().startbtn();
        EXPECT_EQ(m.shown("/Canvas/Info"), level == 5 || level == 8 || level == 9);
        // The instructions open on each of these levels, even on 1 and 10, where start shows no
        // button. The button's visibility and the panel are separate matters.
        m.gm().INFORMATOIN();
        EXPECT_TRUE(m.shown("/Canvas/Instruction" + std::to_string(level)));
        m.gm().INFOOK();
        EXPECT_FALSE(m.shown("/Canvas/Instruction" + std::to_string(level)));
    }
}

// The clock on the level stands still while the player reads a panel.
TEST(OffroadModeButtons, PanelsHoldTheLevelClock) {
    OffroadWorld m(5, 0);
    // A frame runs before the flag is read, so the result reflects the panel that was just opened
    // or closed.
    auto heldAfterAFrame = [&] {
        m.step();
        return timer::held;
    };
    EXPECT_FALSE(heldAfterAFrame());
    m.gm().Pause();
    EXPECT_TRUE(heldAfterAFrame()) << "paused";
    m.gm().resume();
    EXPECT_FALSE(heldAfterAFrame());
    m.gm().INFORMATOIN();
    EXPECT_TRUE(heldAfterAFrame()) << "instructions open";
    m.gm().INFOOK();
    EXPECT_FALSE(heldAfterAFrame());
    m.gm().Complete();
    EXPECT_TRUE(heldAfterAFrame()) << "level complete";
    // The flag is a global and completion leaves it set, so it would outlive this world and hold
    // the clock in later tests.
    timer::held = false;
}

TEST(OffroadModeButtons, PauseMutesWithoutStoppingTimeAndResumeUndoesIt) {
    for (bool ram : {true, false}) {
        SCOPED_TRACE(ram);
        OffroadWorld m(1, 0);
        m.rec.ads.ram_ok = ram;
        // Entering the finish starts the completion sequence, so the pause falls in the middle of
        // it.
        m.enter("/Finish");
        m.gm().Pause();
        EXPECT_TRUE(m.shown("/Canvas/PausePanel"));
        EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 0);
        EXPECT_FLOAT_EQ(m.w->time().timeScale, 1);
        EXPECT_EQ(m.rec.ads.count("show bottom-left"), ram ? 1 : 0);
        // Pause mutes the sound but leaves the time scale at 1, so the sequence reaches its panel
        // after about six seconds even though the game is paused.
        m.run(6.1);  // the completion sequence keeps running behind the panel
        EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));
        m.gm().resume();
        EXPECT_FALSE(m.shown("/Canvas/PausePanel"));
        // resume() also closes the completion panel that opened behind the pause panel.
        EXPECT_FALSE(m.shown("/Canvas/CompletePanel"));
        EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
        EXPECT_EQ(m.rec.ads.count("hide bottom-left"), ram ? 1 : 0);
    }
}

TEST(OffroadModeComplete, UnlocksOnlyTheNextLevelInOrder) {
    struct Row { int stored; int level; int after; };
    // The count rises only when the level played equals the stored count: 3 with 3 gives 4.
    // Replaying level 2 with 3 stored changes nothing, and neither does level 5 with 2 stored, so
    // levels cannot be skipped.
    const Row rows[] = {{3, 3, 4}, {3, 2, 3}, {0, 0, 1}, {2, 5, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        OffroadWorld m(r.level, 0, [&](OffroadWorld&) { PrefStore::SetInt(Keys::Unlockedlevels, r.stored); });
        // Calling Complete() directly shows the panel at once, without the wait that follows
        // driving into the finish.
        m.gm().Complete();
        EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevels), r.after);
        EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));
        EXPECT_TRUE(m.logged("Level Completed"));
        EXPECT_TRUE(m.logged(std::to_string(r.level)));
        EXPECT_EQ(m.rec.analytics.count("completed_offroad level_no=" + std::to_string(r.level)), 1);
        EXPECT_EQ(m.find("/Manager/Congrats")->getComponent<cw::AudioSource>()->playCount(), 1);
    }
}

TEST(OffroadModeComplete, BannerOnlyWhenMemoryAllows) {
    for (bool ram : {true, false}) {
        OffroadWorld m(1, 0);
        // Set after the world is built, so the flag must be read when the level completes.
        m.rec.ads.ram_ok = ram;
        m.gm().Complete();
        EXPECT_EQ(m.rec.ads.count("show bottom-left"), ram ? 1 : 0);
    }
}

TEST(OffroadModeFail, ShowsLossThenPanelAndCreditsCoins) {
    // A starting balance of 1000 makes it visible that the coins are added to it and do not
    // replace it.
    OffroadWorld m(1, 0, [](OffroadWorld&) { PrefStore::SetInt(Keys::totalBalance, 1000); });
    m.enter("/Coin");
    m.enter("/Coin2");
    m.gm().fail();
    EXPECT_TRUE(m.logged("Level fail"));
    EXPECT_TRUE(m.shown("/Canvas/Loss"));
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 0);
    m.run(1.96);
    EXPECT_FALSE(m.shown("/Canvas/FailedPanel"));
    // The two coins are not credited when picked up or when the level is lost, but together with
    // the panel, two seconds after fail(). The balance then goes from 1000 to 1200.
    EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 1000);
    m.run(0.06);
    EXPECT_TRUE(m.shown("/Canvas/FailedPanel"));
    EXPECT_EQ(m.text("/Canvas/FailEarn0"), "200");
    EXPECT_EQ(m.text("/Canvas/FailTotal0"), "200");
    EXPECT_EQ(m.text("/Canvas/FailDistance"), "0");
    EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 1200);
    EXPECT_EQ(m.rec.ads.count("interstitial"), 1);
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 0);  // stays muted
}

TEST(OffroadModeLeave, NextPlaysTheFollowingLevelAfterFourSeconds) {
    OffroadWorld m(2, 0, [](OffroadWorld& o) { o.rec.ads.showBanner(cw::BannerPlace::BottomRight); });
    // Pausing mutes the sound, so the volume of 1 below shows that Next() restores it.
    m.gm().Pause();
    m.gm().Next();
    EXPECT_TRUE(m.shown("/Canvas/Loading"));
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
    m.run(3.96);
    // The level number changes only when the wait of four seconds is over. Until then the current
    // scene still sees its own level, 2.
    EXPECT_EQ(LevelSelection::levelNO, 2);
    m.run(0.06);
    EXPECT_TRUE(m.logged("koko"));
    EXPECT_EQ(LevelSelection::levelNO, 3);
    EXPECT_EQ(m.loads(SceneId::Gameplay), 2);
    EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevels), 0);  // playing on unlocks nothing
    m.step();
    // Rock terrain belongs to level 3, so the reloaded scene has picked up the new number.
    EXPECT_TRUE(m.shown("/RockTerrain"));
    EXPECT_EQ(m.rec.ads.count("hide bottom-right"), 1);
}

TEST(OffroadModeLeave, NextOnTheLastLevelReturnsToTheModes) {
    OffroadWorld m(offroadtest::kLevels - 1, 0);
    m.gm().Next();
    m.run(4.1);
    EXPECT_FALSE(m.logged("koko"));
    // The number stays on the last level, since there is none to move on to.
    EXPECT_EQ(LevelSelection::levelNO, offroadtest::kLevels - 1);
    // Leaving for the modes and leaving for the garage load the same scene. The flags tell the two
    // apart, so exactly one may be set.
    EXPECT_TRUE(Gameplay::gameplaytoMOODSSELECTION);
    EXPECT_FALSE(Gameplay::gameplaytogarage);
    EXPECT_EQ(m.w->scenes().activeName(), SceneId::Privicypanel);
}

TEST(OffroadModeLeave, GarageAndModeButtonsSetTheirFlagAfterFiveSeconds) {
    for (bool garage : {true, false}) {
        SCOPED_TRACE(garage);
        OffroadWorld m(1, 0);
        garage ? m.gm().togarage() : m.gm().GAMEPLAYTOMODE();
        EXPECT_TRUE(m.shown("/Canvas/Loading"));
        m.run(4.96);
        // The flag is still clear just before five seconds. In the second round this also requires
        // the new world to start with the flag from the first round cleared.
        EXPECT_FALSE(Gameplay::gameplaytogarage || Gameplay::gameplaytoMOODSSELECTION);
        m.run(0.1);
        EXPECT_EQ(Gameplay::gameplaytogarage, garage);
        EXPECT_EQ(Gameplay::gameplaytoMOODSSELECTION, !garage);
        EXPECT_EQ(m.w->scenes().activeName(), SceneId::Privicypanel);
    }
}

TEST(OffroadModeLeave, RestartReloadsAfterThreeSecondsAndHomeAtOnce) {
    OffroadWorld m(1, 0);
    // fail() mutes the sound, so the volume of 1 after the reload proves that a restart brings it
    // back.
    m.gm().fail();
    m.gm().Retsart();
    EXPECT_TRUE(m.shown("/Canvas/Loading"));
    EXPECT_EQ(m.rec.ads.count("show bottom-left"), 1);
    m.run(2.96);
    EXPECT_EQ(m.loads(SceneId::Gameplay), 1);
    // This brings the total to 3.02 seconds. The count includes the load that built the world, so
    // 2 stands for one restart.
    m.run(0.06);
    EXPECT_EQ(m.loads(SceneId::Gameplay), 2);
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
    EXPECT_EQ(LevelSelection::levelNO, 1);
    m.step();
    // reee() reloads without the loading wait: the count is already 3 before time moves on.
    m.gm().reee();
    EXPECT_EQ(m.loads(SceneId::Gameplay), 3);
    // The pause mutes the sound again, so that Home() has something to undo.
    m.gm().Pause();
    m.gm().Home();
    EXPECT_FLOAT_EQ(m.rec.audio.listenerVolume, 1);
    m.step();
    EXPECT_EQ(m.w->scenes().activeName(), SceneId::Loading);
}

TEST(OffroadModeButtons, MusicButtons) {
    OffroadWorld m(1, 0);
    auto music = m.find("/Manager/Music")->getComponent<cw::AudioSource>();
    // The two directions differ at their ends: going back from track 0 does nothing and plays
    // nothing, while going on from track 2 wraps to track 0.
    m.gm().buttonfunction("previousmusic");  // no wrap below track 0
    EXPECT_EQ(m.gm().musicL, 0);
    EXPECT_EQ(music->playCount(), 0);
    m.gm().buttonfunction("nextmusic");
    m.gm().buttonfunction("nextmusic");
    EXPECT_EQ(music->clip.name, "track2");
    m.gm().buttonfunction("nextmusic");
    EXPECT_EQ(m.gm().musicL, 0);
    EXPECT_EQ(music->clip.name, "track0");
    m.gm().buttonfunction("nextmusic");
    m.gm().buttonfunction("previousmusic");
    EXPECT_EQ(music->clip.name, "track0");
    // Four presses of next and one of previous each started a track; the first press of previous
    // did not count.
    EXPECT_EQ(music->playCount(), 5);
    m.gm().buttonfunction("musicpuse");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(m.shown("/Canvas/MusicStop"));
    EXPECT_FALSE(m.shown("/Canvas/MusicPlay"));
    m.gm().buttonfunction("musicresume");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(m.shown("/Canvas/MusicStop"));
    EXPECT_TRUE(m.shown("/Canvas/MusicPlay"));
    m.gm().buttonfunction("other");
    // Resuming counts as one more play, which makes 6. An unknown command adds none.
    EXPECT_EQ(music->playCount(), 6);
}

TEST(OffroadModeButtons, SpeedTogglesAndDrag) {
    struct Row { void (Gameplay::*op)(); float speed; float torque; bool defaultShown; };
    // The functions come in pairs that swap the two buttons: X2 and the speedboost ones bring up
    // Default, the default ones bring up Boost. Speedboost3 and default3 share a speed of 40 and
    // differ only in torque, 4000 against 7000.
    const Row rows[] = {{&Gameplay::X2, 45, 5500, true},       {&Gameplay::speedboost2, 45, 4000, true},
                        {&Gameplay::speedboost3, 40, 4000, true}, {&Gameplay::default1, 70, 8000, false},
                        {&Gameplay::default2, 70, 7000, false},   {&Gameplay::default3, 40, 7000, false}};
    for (const Row& r : rows) {
        // A new world for each row keeps the limits set by one function from hiding a later one
        // that sets nothing.
        OffroadWorld m(1, 1);
        (m.gm().*r.op)();
        auto c = m.vehicle()->getComponent<cw::VehicleController>();
        EXPECT_FLOAT_EQ(c->maxspeed, r.speed);
        EXPECT_FLOAT_EQ(c->maxEngineTorque, r.torque);
        EXPECT_EQ(m.shown("/Canvas/Default1"), r.defaultShown);
        EXPECT_EQ(m.shown("/Canvas/Boost1"), !r.defaultShown);
        // The other vehicle keeps its limit of 120, so the change reaches only the chosen one.
        EXPECT_FLOAT_EQ(m.find("/Vehicle0")->getComponent<cw::VehicleController>()->maxspeed, 120);
    }
    OffroadWorld m(1, 1);
    m.gm().Up();
    EXPECT_FLOAT_EQ(m.drag(), 1);
    m.gm().own();
    // Release leaves a drag of 0.01 here, while the maze mode goes down to 0.
    EXPECT_FLOAT_EQ(m.drag(), 0.01f);
}

TEST(OffroadModeButtons, ControlFuelAndGear) {
    OffroadWorld m(1, 0);
    m.gm().controlchange();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Wheel);
    m.gm().controlchange();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, cw::ControlScheme::Buttons);
    auto bar = m.find("/Canvas/FuelBar")->getComponent<cw::Animator>();
    m.gm().sevenHUMD();
    EXPECT_TRUE(bar->getBool("FUEL1"));
    // Each fuel function sets its own flag, so the first call must leave FUEL0 alone. The other
    // two are checked together after both calls.
    EXPECT_FALSE(bar->getBool("FUEL0"));
    m.gm().FIVEHUMD();
    m.gm().tenhundrd();
    EXPECT_TRUE(bar->getBool("FUEL0") && bar->getBool("FUEL2"));
    m.step();
    EXPECT_EQ(m.find("/Canvas/Drive")->getComponent<cw::Image>()->sprite.name, "drive_on");
    EXPECT_EQ(m.find("/Canvas/Reverse")->getComponent<cw::Image>()->sprite.name, "reverse");
    m.find("/Canvas/Gear")->getComponent<cw::GearButton>()->direction = -1;
    // The gear sprites change in the frame update, so the new direction shows only after a step.
    m.step();
    EXPECT_EQ(m.find("/Canvas/Drive")->getComponent<cw::Image>()->sprite.name, "drive");
    EXPECT_EQ(m.find("/Canvas/Reverse")->getComponent<cw::Image>()->sprite.name, "reverse_on");
}

TEST(OffroadModeEvents, BoardingDoorCloseReleasesTheVehicle) {
    OffroadWorld m(1, 0);
    m.enter("/Stop");
    m.run(7.1);
    EXPECT_TRUE(m.shown("/Canvas/DoorClose"));
    EXPECT_TRUE(m.shown("/Board0_1"));
    m.gm().doorclosee();
    // On level 1 the start button does not bring up Info; it appears once the door has been
    // closed.
    EXPECT_TRUE(m.shown("/Canvas/Info"));
    EXPECT_FALSE(m.shown("/Board0_1"));
    m.run(2.46);
    // The vehicle is still held by a drag of 50 at 2.46 seconds and is let go by 2.52, so closing
    // the door does not free it at once.
    EXPECT_FLOAT_EQ(m.drag(), 50);
    m.run(0.06);
    EXPECT_FLOAT_EQ(m.drag(), 0.01f);
    EXPECT_TRUE(m.find("/Vehicle0/Door")->getComponent<cw::Animator>()->getBool("doorClose"));
}

TEST(OffroadModeEvents, DropOffEndingCompletesAfterFiveSeconds) {
    // The stored count equals the level, 3, so the ending is allowed to raise it to 4.
    OffroadWorld m(3, 1, [](OffroadWorld&) { PrefStore::SetInt(Keys::Unlockedlevels, 3); });
    m.gm().drop();
    EXPECT_TRUE(m.find("/Vehicle1/Door")->getComponent<cw::Animator>()->getBool("doorClose"));
    // The waits add up to checks at 0, 4.96 and 5.02 seconds. The fade covers the scene until the
    // completion panel replaces it.
    modetest::expectBeats(m, {{0, {{"/Canvas/Fade", true}}},
                              {4.96, {{"/Canvas/CompletePanel", false}}},
                              {0.06, {{"/Canvas/AdsPanel3", true}, {"/Canvas/Fade", false},
                                      {"/Canvas/CompletePanel", true}}}});
    EXPECT_EQ(m.rec.ads.count("interstitial"), 1);
    EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevels), 4);
}

TEST(OffroadModeEvents, TriggerCutSceneAndSkip) {
    OffroadWorld m(1, 0);
    m.enter("/CamEnd");
    EXPECT_TRUE(m.shown("/Canvas/SkipButton"));
    EXPECT_TRUE(m.shown("/CamEnd/C0"));
    EXPECT_FALSE(m.shown("/RccCam"));
    EXPECT_FALSE(m.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(m.drag(), 8);
    // The trigger is no longer live, although its child camera C0 is showing, so the cut-scene
    // runs on after the trigger is spent.
    EXPECT_FALSE(m.live("/CamEnd"));
    m.gm().skip();
    EXPECT_TRUE(m.shown("/Canvas/L8Fade"));
    // Skipping takes about 1.5 seconds behind the fade before the normal camera and the controls
    // come back.
    m.run(1.52);
    EXPECT_FALSE(m.shown("/SkipCam0") || m.shown("/SkipCam1") || m.shown("/SkipCam2"));
    EXPECT_TRUE(m.shown("/RccCam"));
    EXPECT_TRUE(m.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(m.drag(), 8);  // skip does not end the cut-scene
    // 1.52 + 6.4 makes 7.92 seconds since the trigger, and 0.12 more makes 8.04. The cut-scene
    // therefore ends at its usual eight seconds, and only then is the drag released and the skip
    // button removed.
    m.run(6.4);
    EXPECT_TRUE(m.shown("/CamEnd/C0"));
    m.run(0.12);
    EXPECT_FLOAT_EQ(m.drag(), 0.01f);
    EXPECT_FALSE(m.shown("/CamEnd/C0"));
    EXPECT_FALSE(m.shown("/Canvas/SkipButton"));
}
