/*
 * Calls the manager's button handlers directly and checks set-up, completion, panels, controls and
 * ads against the small scene. Results are read from object visibility, stored preferences, static
 * settings and the recorded audio, log, ad and analytics calls. Delayed effects need simulated
 * time to pass, so those tests run the world to just before and just after the change. Tests that
 * loop over cases create a new world for each, which resets the level and vehicle choice in
 * between.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "modes/parking/ParkingModeFixture.h"
#include "state/IndexedKey.h"

using parkingtest::ParkingWorld;

namespace {

// Reads the x axis alone, as the pedals are scaled evenly; the path must exist because the result
// is dereferenced unchecked.
float scaleOf(ParkingWorld& p, const char* path) { return p.find(path)->localScale().x; }

} // namespace

TEST(ParkingModeManagerSetup, ActivatesTheChosenLevelAndVehicleAtTheStart) {
    struct Case { int level, vehicle; };
    // The pairs cover the first and the last entry of both lists, and no other level or vehicle
    // may be showing.
    for (Case c : {Case{0, 0}, Case{2, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " vehicle " + std::to_string(c.vehicle));
        ParkingWorld p(c.level, c.vehicle);
        for (int k = 0; k < parkingtest::kLevels; ++k)
            EXPECT_EQ(p.shown("/Level" + std::to_string(k)), k == c.level);
        for (int v = 0; v < parkingtest::kVehicles; ++v)
            EXPECT_EQ(p.shown("/Vehicle" + std::to_string(v)), v == c.vehicle);
        cw::ObjectRef start = p.find("/Level" + std::to_string(c.level) + "/Start");
        cw::Vec3 at = p.vehicle()->position();
        EXPECT_NEAR(at.x, start->position().x, 1e-4);
        EXPECT_NEAR(at.z, start->position().z, 1e-4);
        EXPECT_NEAR(p.vehicle()->eulerAngles().y, start->eulerAngles().y, 1e-3);
        EXPECT_FALSE(p.shown("/RccCam"));
        EXPECT_FLOAT_EQ(p.rec.audio.listenerVolume, 0.3f);
        EXPECT_EQ(p.rec.app.sleepTimeout, -1);
        EXPECT_EQ(p.rec.log.warnings(), 0);
    }
}

// Stops at 9.9, 10.1 and 11.1 s. The logged text speaks of 6 seconds, yet the line appears
// together with the engine button, between the last two stops.
TEST(ParkingModeManagerSetup, IntroCameraGivesWayAtTenSecondsAndTheEngineButtonAtEleven) {
    ParkingWorld p(1, 0);
    p.run(9.9);
    EXPECT_TRUE(p.shown("/Level1/StarCam"));
    EXPECT_FALSE(p.shown("/RccCam"));
    p.run(0.2);
    EXPECT_FALSE(p.shown("/Level1/StarCam"));
    EXPECT_TRUE(p.shown("/RccCam"));
    EXPECT_TRUE(p.shown("/Canvas/RCCanvas"));
    EXPECT_FALSE(p.shown("/Canvas/EngineButton"));
    EXPECT_FALSE(p.rec.log.contains("6second_dealy_ok"));
    p.run(1.0);
    EXPECT_TRUE(p.shown("/Canvas/EngineButton"));
    EXPECT_TRUE(p.rec.log.contains("6second_dealy_ok"));
    EXPECT_FALSE(p.engineRunning()) << "no idle hum through the intro";
    p.gp().StartEngineClick();
    EXPECT_TRUE(p.shown("/Canvas/Ui"));
    EXPECT_TRUE(p.engineRunning());
}

TEST(ParkingModeManagerSetup, ASecondManagerIsDestroyedAndTheFirstStaysRegistered) {
    ParkingWorld p(0, 0);
    cw::Ref<GamePlay_Lumbrix> first = GamePlay_Lumbrix::instance_parking;
    cw::GameObject& extra = p.w->create("ExtraManager");
    extra.addComponent<GamePlay_Lumbrix>();
    // The handle is taken before the step so that it can be tested afterwards: it turns false once
    // its object is destroyed.
    cw::ObjectRef extraRef = extra.ref();
    p.step();
    EXPECT_FALSE(extraRef);
    EXPECT_TRUE(GamePlay_Lumbrix::instance_parking == first);
}

TEST(ParkingModeManagerComplete, PaysOnceAfterTheInterstitialAndMarksTheLevel) {
    ParkingWorld p(2, 1);
    p.rec.ads.ram_ok = false;  // the completion interstitial is not gated
    PrefStore::SetInt(Keys::TotalCash, 100);
    p.gp().Complete();
    EXPECT_TRUE(p.shown("/Canvas/Congrates"));
    EXPECT_FALSE(p.shown("/Vehicle1"));
    // The callback hands the shared timing check a condition of this mode: the cash must still be
    // 100 when it is called, before the reward arrives.
    modetest::expectCompletionBeats(p, [] { EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 100); });
    EXPECT_FALSE(p.shown("/Canvas/Congrates"));
    EXPECT_EQ(PrefStore::GetInt("Levels2"), 1);
    EXPECT_FALSE(PrefStore::HasKey("Levels02"));
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 600);
    // The label shows the reward of this completion, not the new balance of 600.
    EXPECT_EQ(p.gp().TotalCoins->text, "500$");
    EXPECT_EQ(p.rec.analytics.count("Level_NO_Mode_22"), 1);
    p.run(5);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 600);
}

// The level mark does not hold back the reward: 500 + 500 = 1000. The mark stays at 1 and is not
// counted up.
TEST(ParkingModeManagerComplete, ALevelCompletedBeforePaysAgain) {
    ParkingWorld p(0, 0);
    PrefStore::SetInt("Levels0", 1);
    PrefStore::SetInt(Keys::TotalCash, 500);
    p.gp().Complete();
    p.run(2.6);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 1000);
    EXPECT_EQ(PrefStore::GetInt("Levels0"), 1);
}

// Fails each event logged through the string overload. The using declaration keeps the base
// class's other overloads visible, which the override would otherwise hide.
struct ThrowingAnalytics : cw::AnalyticsService {
    using cw::AnalyticsService::logEvent;
    void logEvent(const std::string&) override { throw std::runtime_error("analytics offline"); }
};

TEST(ParkingModeManagerComplete, AnAnalyticsFailureIsPrintedAndTheRewardStillPaid) {
    // Declared before the world so that it is destroyed after it, since the world uses it without
    // owning it.
    ThrowingAnalytics broken;
    ParkingWorld p(1, 0, &broken);
    p.gp().Complete();
    p.run(2.6);
    EXPECT_TRUE(p.rec.log.contains("analytics offline"));
    EXPECT_TRUE(p.shown("/Canvas/CompletePanel"));
    EXPECT_EQ(PrefStore::GetInt("Levels1"), 1);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
    EXPECT_EQ(p.gp().TotalCoins->text, "500$");
}

// Each case names the handler to press, the scene it must load and the level index expected
// afterwards. The index must not change before the load: at 2.9 s it is still the old one.
TEST(ParkingModeManagerPanels, NextRestartAndHomeLoadAfterThreeSeconds) {
    struct Case {
        const char* name;
        int level;
        void (GamePlay_Lumbrix::*press)();
        const char* scene;
        int levelAfter;
    };
    // Next raises level 0 to 1 and reloads Parking, but from the last index, 2, it goes to the
    // main menu and leaves the index at 2.
    const Case cases[] = {
        {"next", 0, &GamePlay_Lumbrix::Next, SceneId::Parking, 1},
        {"next after the last level", parkingtest::kLevels - 1, &GamePlay_Lumbrix::Next, SceneId::MainMenu,
         parkingtest::kLevels - 1},
        {"restart", 1, &GamePlay_Lumbrix::Restart, SceneId::Parking, 1},
        {"home", 1, &GamePlay_Lumbrix::Home, SceneId::Splash_LOdings2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParkingWorld p(c.level, 0);
        const int before = p.loads(c.scene);  // the fixture's own first load counts
        p.gp().Pause();
        (p.gp().*c.press)();
        // Pause has muted the sound, so 0.2 shows that the pressed button raised the volume again.
        EXPECT_FLOAT_EQ(p.rec.audio.listenerVolume, 0.2f);
        p.run(2.9);
        EXPECT_EQ(p.loads(c.scene), before);
        EXPECT_EQ(Levels2_Lumbrix::LevelNo1, c.level);
        p.run(0.2);
        EXPECT_EQ(p.loads(c.scene), before + 1);
        EXPECT_EQ(Levels2_Lumbrix::LevelNo1, c.levelAfter);
        // Building a string compares the names by their text rather than by pointer.
        if (std::string(c.scene) == SceneId::Parking) {
            p.step();
            EXPECT_EQ(p.w->scenes().activeName(), SceneId::Parking);
            EXPECT_TRUE(p.shown("/Level" + std::to_string(c.levelAfter)));
        }
    }
}

TEST(ParkingModeManagerPanels, NextAndRestartHidePanelsAndShowLoading) {
    ParkingWorld p(0, 1);
    // Two panels are opened on purpose: Restart must close both, not just the one shown last.
    p.gp().Pause();
    p.gp().Fail();
    p.gp().Restart();
    EXPECT_FALSE(p.shown("/Canvas/PausePanel"));
    EXPECT_FALSE(p.shown("/Canvas/FailPanel"));
    EXPECT_TRUE(p.shown("/Canvas/Loading"));
    EXPECT_FALSE(p.shown("/Vehicle1"));
}

TEST(ParkingModeManagerPanels, PauseMutesWithoutStoppingTimeAndResumeRestores) {
    ParkingWorld p(0, 0);
    p.gp().Pause();
    EXPECT_TRUE(p.shown("/Canvas/PausePanel"));
    EXPECT_FLOAT_EQ(p.rec.audio.listenerVolume, 0.0f);
    EXPECT_FLOAT_EQ(p.w->time().timeScale, 1.0f);
    p.run(10.1);
    EXPECT_TRUE(p.shown("/RccCam"));  // the intro ran on under the pause panel
    p.gp().Resume();
    EXPECT_FALSE(p.shown("/Canvas/PausePanel"));
    // Resume sets a fixed 0.2, not the 0.3 that was in force after set-up.
    EXPECT_FLOAT_EQ(p.rec.audio.listenerVolume, 0.2f);
}

TEST(ParkingModeManagerControls, ViewButtonCyclesInteriorExteriorExteriorInterior) {
    ParkingWorld p(0, 1);
    // The view repeats every three presses: interior, exterior, exterior. Five presses therefore
    // reach the interior at presses 1 and 4, which fits "count1" being logged twice and "count3"
    // once.
    const bool inside[] = {true, false, false, true, false};
    for (int k = 0; k < 5; ++k) {
        p.gp().Count();
        SCOPED_TRACE("press " + std::to_string(k + 1));
        EXPECT_EQ(p.interiorShown(), inside[k]);
        EXPECT_EQ(p.bodyShown(), !inside[k]);
    }
    EXPECT_EQ(p.rec.log.count("count1"), 2);
    EXPECT_EQ(p.rec.log.count("count3"), 1);
    // The other vehicle's body must keep its renderer on, as the view button acts on the chosen
    // vehicle alone.
    EXPECT_TRUE(p.find("/Vehicle0/Body")->getComponent<cw::MeshRenderer>()->enabled());
}

TEST(ParkingModeManagerControls, ControlButtonsSelectTheSteeringInput) {
    using CS = cw::ControlScheme;
    ParkingWorld p(0, 0);
    struct Case { int arg; CS expected; };
    // 0 selects the wheel and 1 the buttons; other values, here 2, 7 and -1, select tilt.
    for (Case c : {Case{0, CS::Wheel}, Case{1, CS::Buttons}, Case{2, CS::Tilt}, Case{7, CS::Tilt},
                   Case{-1, CS::Tilt}}) {
        p.gp().SWitchCtrl(c.arg);
        EXPECT_EQ(cw::VehicleSettings::controlScheme, c.expected) << c.arg;
    }
    const CS toggled[] = {CS::Wheel, CS::Buttons, CS::Wheel};
    for (CS expected : toggled) {
        p.gp().SWitchCtrl_2();
        EXPECT_EQ(cw::VehicleSettings::controlScheme, expected);
    }
    EXPECT_EQ(p.rec.log.count("steering orking"), 2);
    // A counter of 5 fits neither side of the toggle, so the press leaves both the scheme and the
    // counter as they were.
    p.gp().Conter = 5;
    p.gp().SWitchCtrl_2();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, CS::Wheel);
    EXPECT_EQ(p.gp().Conter, 5);
}

TEST(ParkingModeManagerControls, PedalsScaleWhenPressedAndReleased) {
    ParkingWorld p(0, 0);
    p.gp().RceDown();
    p.gp().brkDown();
    // Both pedals shrink while pressed, each to its own size, and return to the same 1.1658 on
    // release.
    EXPECT_FLOAT_EQ(scaleOf(p, "/Canvas/Gas"), 0.8876051f);
    EXPECT_FLOAT_EQ(scaleOf(p, "/Canvas/Brake"), 1.012512f);
    EXPECT_FLOAT_EQ(p.find("/Canvas/Gas")->localScale().z, 0.8876051f);
    p.gp().Rceup();
    p.gp().brkup();
    EXPECT_FLOAT_EQ(scaleOf(p, "/Canvas/Gas"), 1.1658f);
    EXPECT_FLOAT_EQ(scaleOf(p, "/Canvas/Brake"), 1.1658f);
}

TEST(ParkingModeManagerControls, DragButtonHoldsTheVehicleForOneAndAHalfSeconds) {
    ParkingWorld p(0, 1);
    p.gp().Dragsss();
    EXPECT_FLOAT_EQ(p.drag(), 5.0f);
    p.run(1.46);
    EXPECT_FLOAT_EQ(p.drag(), 5.0f);
    p.run(0.06);
    // The drag ends at a fixed 0.001, not at the 0.01 the vehicle started with.
    EXPECT_FLOAT_EQ(p.drag(), 0.001f);
}

TEST(ParkingModeManagerAds, AdButtonsAreGatedByRamOk) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "ram_ok" : "no ram_ok");
        ParkingWorld p(0, 0);
        p.rec.ads.ram_ok = ok;
        p.gp().ad();
        p.gp().larg_on();
        p.gp().banner_on();
        // With ram_ok the three calls leave one entry of each kind; without it nothing is
        // recorded, not even the hide requests.
        const int n = ok ? 1 : 0;
        EXPECT_EQ(p.rec.ads.count("interstitial"), n);
        EXPECT_EQ(p.rec.ads.count("show top-left 350"), n);
        EXPECT_EQ(p.rec.ads.count("hide top"), n);
        EXPECT_EQ(p.rec.ads.count("hide top-left"), n);
        EXPECT_EQ(p.rec.ads.count("show top"), n);
    }
}
