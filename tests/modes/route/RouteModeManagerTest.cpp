/*
 * Drives the route mode's manager inside a built scene and checks what the player sees and keeps:
 * active objects, texts, stored values, ad calls and scene loads. Each test builds a RouteWorld
 * from a level and a bus, calls operations through r.gm(), moves time on with step or run, then
 * reads objects by path or the services recorded in r.rec. Cash passes through two stored keys:
 * LevelCash holds what a visit collected, and the next manager to start adds it to TotalCash.
 * Timed actions are checked just short of their delay and again just past it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "modes/route/RouteModeFixture.h"
#include "state/IndexedKey.h"

using routetest::RouteWorld;

namespace {

// Height is left out, so a bus that rests at another y than its start marker still matches.
void near(cw::Vec3 a, cw::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// Makes the string overload of logEvent throw. The using-declaration keeps the base's other
// overloads visible, which this override would otherwise hide.
class ThrowingAnalytics : public cw::AnalyticsService {
public:
    using cw::AnalyticsService::logEvent;
    void logEvent(const std::string&) override { throw std::runtime_error("analytics down"); }
};

} // namespace

TEST(RouteModeManagerSetup, ActivatesTheLevelItsPanelAndTheBusAtTheStartPose) {
    struct Case { int level, bus; };
    // The first level, the last one (14) with the second bus, and one in between.
    for (Case c : {Case{0, 0}, Case{14, 1}, Case{6, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " bus " + std::to_string(c.bus));
        RouteWorld r(c.level, c.bus);
        // Looks at every level and panel, not just the chosen one, so a second one left active
        // also fails.
        for (int k = 0; k < routetest::kLevels; ++k) {
            EXPECT_EQ(r.shown("/Level" + std::to_string(k)), k == c.level);
            EXPECT_EQ(r.shown("/Canvas/Ins" + std::to_string(k)), k == c.level);
        }
        for (int b = 0; b < routetest::kBuses; ++b) EXPECT_EQ(r.shown("/Bus" + std::to_string(b)), b == c.bus);
        cw::ObjectRef start = r.find("/Level" + std::to_string(c.level) + "/Start");
        near(r.vehicle()->position(), start->position());
        EXPECT_NEAR(r.vehicle()->eulerAngles().y, start->eulerAngles().y, 1e-3);
        EXPECT_EQ(r.gm().Conter, 1);
        EXPECT_EQ(r.rec.app.sleepTimeout, -1);
        EXPECT_EQ(r.rec.log.warnings(), 0);
    }
}

TEST(RouteModeManagerSetup, BanksTheLastVisitsCashOnceAndDeletesTheKey) {
    // The callback stores both keys early enough for the starting manager to find them: 1000 + 75
    // = 1075. The level counter then shows 0, padded to two digits.
    RouteWorld r(2, 0, 2, [] {
        PrefStore::SetInt(Keys::TotalCash, 1000);
        PrefStore::SetInt(Keys::LevelCash, 75);
    });
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 1075);
    EXPECT_FALSE(PrefStore::HasKey(Keys::LevelCash));
    EXPECT_EQ(r.text("/Canvas/Coins"), "00$");
    EXPECT_EQ(r.text("/Canvas/MainCoin"), "1075$");

    // A second manager is destroyed; the first stays registered and nothing is banked twice.
    cw::Ref<Gamemanger_Lumbrix> first = Gamemanger_Lumbrix::instance;
    cw::GameObject& extra = r.w->create("ExtraManager");
    Gamemanger_Lumbrix& copy = extra.addComponent<Gamemanger_Lumbrix>();
    copy.Players = r.gm().Players;
    copy.levels = r.gm().levels;
    copy.Starpos = r.gm().Starpos;
    copy.Inspnl = r.gm().Inspnl;
    // The handle turns false once the object is destroyed. The plain references extra and copy
    // must not be used after the step.
    cw::ObjectRef extraRef = extra.ref();
    r.step();
    EXPECT_FALSE(extraRef);
    EXPECT_TRUE(Gamemanger_Lumbrix::instance == first);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 1075);
}

TEST(RouteModeManagerCash, CounterClimbsTowardTheLevelCashAndTheTotalShowsTheBalance) {
    RouteWorld r(0, 0, 1);  // 1 per second: 2 % of the gap per physics step
    // Stored after the manager has started, so this LevelCash is not banked: the total stays at
    // 300 while the counter climbs toward 100.
    PrefStore::SetInt(Keys::TotalCash, 300);
    PrefStore::SetInt(Keys::LevelCash, 100);
    r.step();
    EXPECT_EQ(r.text("/Canvas/MainCoin"), "300$");
    r.run(1);
    // One second is 50 physics steps of 0.02 s. Each closes 2 % of the gap, so about 0.98^50 =
    // 0.36 of it is left and the counter stands near 64, well inside the bounds below.
    const float mid = r.gm().TotalScoreBonus;
    EXPECT_GT(mid, 10.0f);
    EXPECT_LT(mid, 90.0f);
    // Adding 0.5 before the cast rounds to the nearest whole number, as the text does: 63.6 shows
    // as 64$.
    EXPECT_EQ(r.text("/Canvas/Coins"), std::to_string(static_cast<int>(mid + 0.5f)) + "$");
    // The counter only approaches its target, but by now the gap is far below half a unit, so the
    // text rounds to 100.
    r.run(20);
    EXPECT_EQ(r.text("/Canvas/Coins"), "100$");
}

TEST(RouteModeManagerCash, AFastCounterJumpsStraightToTheTargetWithTwoDigits) {
    RouteWorld r(0, 0, 500);  // 500 x 0.02 >= 1
    PrefStore::SetInt(Keys::LevelCash, 5);
    r.step();  // the target is read after the counter moves
    r.step();
    EXPECT_FLOAT_EQ(r.gm().TotalScoreBonus, 5.0f);
    EXPECT_EQ(r.text("/Canvas/Coins"), "05$");
}

TEST(RouteModeManagerComplete, PaysAtOnceAndShowsThePanelTwoAndAHalfSecondsLater) {
    RouteWorld r(4, 1);
    r.rec.ads.ram_ok = false;  // the completion interstitial is not gated
    PrefStore::SetInt(Keys::TotalCash, 100);
    r.gm().Complete();
    // The reward of 500 is stored inside Complete itself, before any time passes.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 600);
    EXPECT_TRUE(r.shown("/Canvas/Congrats"));
    EXPECT_FALSE(r.shown("/Bus1"));
    // The level's LevelsTt entry is still 0 when the helper runs this callback and 1 further down,
    // so the mark belongs to the delayed part and not to the payment.
    modetest::expectCompletionBeats(r, [] { EXPECT_EQ(PrefStore::GetInt("LevelsTt4"), 0); });
    EXPECT_FALSE(r.shown("/Canvas/Congrats"));
    EXPECT_EQ(r.rec.analytics.count("Level_No_Mode_14"), 1);
    EXPECT_EQ(PrefStore::GetInt(indexedKey(Keys::Prefix::LevelsTt, 4)), 1);
    // Read a second time to show that the delayed part does not pay the 500 again.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 600);
}

TEST(RouteModeManagerComplete, AnAnalyticsFailureIsPrintedAndTheLevelStillCompletes) {
    // Declared before the world that holds its address, so it is destroyed after it.
    ThrowingAnalytics failing;
    RouteWorld r(11, 0, 2, {}, &failing);
    r.gm().Complete();
    // Just past the 2.5 seconds that completion waits. The exception must end in the log and not
    // stop the sequence, or the panel would never show.
    r.run(2.6);
    EXPECT_TRUE(r.rec.log.contains("analytics down"));
    EXPECT_TRUE(r.shown("/Canvas/CompletePanel"));
    EXPECT_FALSE(r.shown("/Canvas/Congrats"));
    EXPECT_EQ(PrefStore::GetInt("LevelsTt11"), 1);
}

TEST(RouteModeManagerLeave, EachWayOutWaitsItsTimeThenLoads) {
    // levelAfter is the static LevelNo once the scene has loaded. loading tells whether the
    // loading panel takes the place of the fail panel, and busesHidden whether the bus goes at
    // once or stays in view during the wait.
    struct Case { const char* name; int level; void (Gamemanger_Lumbrix::*op)(); double delay; const char* scene; int levelAfter; bool loading, busesHidden; };
    // Next raises the level from 3 to 4, but on level 14 it goes to the main menu and leaves the
    // number alone. Restart and Home keep the level too.
    const Case cases[] = {
        {"next", 3, &Gamemanger_Lumbrix::Next, 3.0, SceneId::Gameplay, 4, true, false},
        {"next on the last level", 14, &Gamemanger_Lumbrix::Next, 3.0, SceneId::MainMenu, 14, true, false},
        {"restart", 5, &Gamemanger_Lumbrix::Restart, 2.6, SceneId::Gameplay, 5, true, true},
        {"home", 7, &Gamemanger_Lumbrix::Home, 3.0, SceneId::Splash_LOdings2, 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteWorld r(c.level, 0);
        // Pause sets the volume to 0, so the 0.3 expected below shows that leaving restores it.
        // Time runs on while paused, which lets the fail panel appear after its three seconds.
        r.gm().Pause();
        r.gm().Fail();
        r.run(3.1);
        EXPECT_TRUE(r.shown("/Canvas/FailPanel"));
        // Taken first so that only the load made by this call counts, whatever was loaded while
        // the world was built.
        const int before = r.loads(c.scene);
        (r.gm().*c.op)();
        EXPECT_FLOAT_EQ(r.rec.audio.listenerVolume, 0.3f);
        EXPECT_EQ(r.shown("/Canvas/Loading"), c.loading);
        EXPECT_EQ(r.shown("/Canvas/FailPanel"), !c.loading);
        EXPECT_EQ(r.shown("/Bus0"), !c.busesHidden);
        // For Restart this stops at 2.56 s with nothing loaded; the next run reaches 2.62 s, past
        // the 2.6 s delay.
        r.run(c.delay - 0.04);
        EXPECT_EQ(r.loads(c.scene), before);
        r.run(0.06);
        EXPECT_EQ(r.loads(c.scene), before + 1);
        EXPECT_EQ(LevelSelection_Lumbrix::LevelNo, c.levelAfter);
    }
}

TEST(RouteModeManagerPanels, FailWaitsThreeSecondsPauseMutesResumeRestores) {
    RouteWorld r(0, 0);
    r.gm().Fail();
    r.run(2.96);
    EXPECT_FALSE(r.shown("/Canvas/FailPanel"));
    r.run(0.06);
    EXPECT_TRUE(r.shown("/Canvas/FailPanel"));
    r.gm().Pause();
    EXPECT_TRUE(r.shown("/Canvas/PausePanel"));
    EXPECT_FLOAT_EQ(r.rec.audio.listenerVolume, 0.0f);
    // Pausing mutes the sound but does not stop time, so waits already running carry on.
    EXPECT_FLOAT_EQ(r.w->time().timeScale, 1.0f);
    r.gm().Resume();
    EXPECT_FALSE(r.shown("/Canvas/PausePanel"));
    // Resume closes the fail panel as well, which was still open from above.
    EXPECT_FALSE(r.shown("/Canvas/FailPanel"));
    EXPECT_FLOAT_EQ(r.rec.audio.listenerVolume, 0.3f);
}

TEST(RouteModeManagerPanels, InstructionPanelHoldsEveryBusUntilClosed) {
    RouteWorld r(3, 1);
    r.gm().Ins_on();
    EXPECT_TRUE(r.shown("/Canvas/Ins3"));
    EXPECT_FALSE(r.shown("/Canvas/UI1"));
    // Bus0 is not the selected bus, yet it is held and released along with Bus1.
    for (const char* b : {"/Bus0", "/Bus1"}) EXPECT_TRUE(r.find(b)->getComponent<cw::Rigidbody>()->isKinematic);
    r.gm().Insok();
    EXPECT_FALSE(r.shown("/Canvas/Ins3"));
    EXPECT_TRUE(r.shown("/Canvas/UI1"));
    for (const char* b : {"/Bus0", "/Bus1"}) EXPECT_FALSE(r.find(b)->getComponent<cw::Rigidbody>()->isKinematic);
}

TEST(RouteModeManagerControls, SchemesByIndexToggleAndHighlights) {
    using CS = cw::ControlScheme;
    RouteWorld r(0, 0);
    struct Case { int index; CS expected; };
    // Only 0 and 1 have a scheme of their own; any other index tried here, even 3 or -1, gives
    // Tilt.
    for (Case c : {Case{0, CS::Wheel}, Case{1, CS::Buttons}, Case{2, CS::Tilt}, Case{3, CS::Tilt}, Case{-1, CS::Tilt}}) {
        SCOPED_TRACE(c.index);
        r.gm().SWitchCtrl(c.index);
        EXPECT_EQ(cw::VehicleSettings::controlScheme, c.expected);
    }
    for (CS expected : {CS::Buttons, CS::Wheel, CS::Buttons}) {
        r.gm().SWitchCtrl_2();
        EXPECT_EQ(cw::VehicleSettings::controlScheme, expected);
    }
    // A counter value the toggle does not know changes nothing. The loop ended on Buttons, so a
    // working toggle would have given Wheel here.
    r.gm().Conter = 5;
    r.gm().SWitchCtrl_2();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, CS::Buttons);
    EXPECT_EQ(r.gm().Conter, 5);

    // One digit per highlight in index order, so "010" means that only Highlight1 is shown.
    auto lit = [&] {
        std::string s;
        for (int k = 0; k < 3; ++k) s += r.shown("/Canvas/Highlight" + std::to_string(k)) ? '1' : '0';
        return s;
    };
    r.gm().streeng();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, CS::Wheel);
    EXPECT_EQ(lit(), "001");
    r.gm().button();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, CS::Buttons);
    EXPECT_EQ(lit(), "010");
    r.gm().tilt();
    EXPECT_EQ(cw::VehicleSettings::controlScheme, CS::Tilt);
    EXPECT_EQ(lit(), "010");
}

TEST(RouteModeManagerControls, DragHoldsTheSelectedBusForOneAndAHalfSeconds) {
    RouteWorld r(0, 1);
    r.gm().Dragsss();
    EXPECT_FLOAT_EQ(r.body().drag, 5.0f);
    // The drag of 5 still holds at 1.46 s and is gone at 1.52 s, either side of the 1.5 s hold.
    r.run(1.46);
    EXPECT_FLOAT_EQ(r.body().drag, 5.0f);
    r.run(0.06);
    EXPECT_FLOAT_EQ(r.body().drag, 0.001f);
}

TEST(RouteModeManagerAds, AdCallsNeedRamOk) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        RouteWorld r(0, 0);
        r.rec.ads.ram_ok = ok;
        r.gm().ad();
        r.gm().larg_on();
        r.gm().banner_on();
        if (ok) {
            // The list also fixes the order. The two banners take turns: showing the top-left one
            // hides the top one, and the reverse.
            const std::vector<std::string> expected = {"interstitial", "show top-left 350", "hide top",
                                                       "hide top-left", "show top"};
            EXPECT_EQ(r.rec.ads.calls, expected);
        } else {
            EXPECT_TRUE(r.rec.ads.calls.empty());
        }
    }
}

TEST(RouteModeManagerLeave, NextLevelBanksTheCoinsOfTheLevelJustPlayed) {
    RouteWorld r(3, 0);
    r.enter("/Coin1");
    r.step();
    r.enter("/Coin2");
    r.step();
    r.gm().Complete();
    r.run(2.6);
    // The completion reward goes straight to the total, while the 50 from the two coins waits in
    // LevelCash until the next manager starts.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 50);
    r.gm().Next();
    // Passes Next's three seconds and leaves time for the new scene to start, whose manager banks
    // the coins: 500 + 50 = 550.
    r.run(3.1);
    EXPECT_EQ(LevelSelection_Lumbrix::LevelNo, 4);
    EXPECT_TRUE(r.shown("/Level4"));
    EXPECT_TRUE(r.shown("/Bus0"));
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 550);
    EXPECT_FALSE(PrefStore::HasKey(Keys::LevelCash));
    EXPECT_EQ(r.text("/Canvas/MainCoin"), "550$");
}
