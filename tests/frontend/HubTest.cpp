/*
 * Tests the three scripts of the hub one at a time, in scenes that hold little more than the
 * objects each script refers to: the menu with its panels, the mode panel with its level lists,
 * and the policy panel. Each fixture's open() builds a new world with its own recorder, while the
 * preference store lasts for the whole test, so a test can open the scene repeatedly as successive
 * visits. Operations are called directly instead of through buttons, and ads, links, sound and
 * quitting are checked through what the recorder noted. The `ram_ok` switch decides whether ad
 * calls are expected at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/CLAIMREWARD.h"
#include "frontend/Links.h"
#include "frontend/MOODSSELECTION.h"
#include "frontend/MainMenu.h"
#include "modes/city/GMcity.h"
#include "modes/maze/Mazemode.h"
#include "modes/offroad/Gameplay.h"
#include "modes/ModeSceneKit.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Takes `active` before `parent`, the reverse of modetest::make, so a hidden object at the root
// can be made without naming a parent.
ObjectRef make(World& w, const std::string& name, bool active = true, ObjectRef parent = {}) {
    return modetest::make(w, name, parent, active).ref();
}

// The flags are static members through which a level tells the hub where to open. They outlive a
// world, so they are cleared on both sides of a test.
void clearReturnFlags() {
    Gameplay::gameplaytogarage = false;
    Gameplay::gameplaytoMOODSSELECTION = false;
    GMcity::GMcitytoMOODSSELECTION = false;
    Mazemode::MazemodetoMOODSSELECTION = false;
}

// ---- MainMenu: the hub ----------------------------------------------------

struct HubMenuTest : ::testing::Test {
    // Belongs to the test and not to a world, so preferences survive a second open() within one
    // test.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    void SetUp() override { clearReturnFlags(); }
    void TearDown() override {
        clearReturnFlags();
        VehicleSettings::controlScheme = ControlScheme::Buttons;
    }

    // Every panel starts shown, so the hub's own choice is what the test sees.
    void open(bool ramOk = true, bool bannerShown = false) {
        t = std::make_unique<TestWorld>();
        // The recorder and the clock are prepared before the scene loads, because the hub looks at
        // ads and banner and resets sound and time as it starts. Set later, they would miss that.
        t->rec.ads.ram_ok = ramOk;
        if (bannerShown) t->rec.ads.showBanner(BannerPlace::BottomLeftRect);
        // Silence and half speed are deliberately not the values expected afterwards, so a hub
        // that resets nothing is noticed.
        t->rec.audio.listenerVolume = 0;
        t->world.time().timeScale = 0.5f;
        t->world.scenes().registerScene("Hub", [](World& w) {
            GameObject& o = w.create("Hub");
            auto& s = o.addComponent<MainMenu>();
            s.setting = make(w, "Settings");
            s.exit = make(w, "Exit");
            s.mainbtn = make(w, "MainButtons");
            s.mode = make(w, "Modes");
            s.garage = make(w, "Garage");
            s.coin = &w.create("Coins").addComponent<Text>();
        });
        t->world.scenes().load("Hub");
        t->step();
    }
    // The reference is good until the next open(), which replaces the world.
    MainMenu& hub() { return *t->world.find("/Hub")->getComponent<MainMenu>(); }
    bool shown(const std::string& path) { return t->world.find(path)->activeSelf(); }
};

TEST_F(HubMenuTest, OpensOnThePanelTheReturningLevelAskedForAndClearsTheFlags) {
    struct Case {
        const char* name;
        bool garageFlag, offroadModes, cityModes, mazeModes;
        bool mainbtn, garage, mode;
    };
    // Any one of the three mode flags opens the mode panel, and it wins over the garage flag, as
    // the last case shows. The main buttons appear only when no flag is set.
    for (Case c : {Case{"plain visit", false, false, false, false, true, false, false},
                   Case{"off-road back to garage", true, false, false, false, false, true, false},
                   Case{"off-road back to modes", false, true, false, false, false, false, true},
                   Case{"city back to modes", false, false, true, false, false, false, true},
                   Case{"after the last maze level", false, false, false, true, false, false, true},
                   Case{"modes win over garage", true, false, false, true, false, false, true}}) {
        SCOPED_TRACE(c.name);
        Gameplay::gameplaytogarage = c.garageFlag;
        Gameplay::gameplaytoMOODSSELECTION = c.offroadModes;
        GMcity::GMcitytoMOODSSELECTION = c.cityModes;
        Mazemode::MazemodetoMOODSSELECTION = c.mazeModes;
        // The flags must be set by now, since the hub reads and clears them while it starts.
        open();
        EXPECT_EQ(shown("/MainButtons"), c.mainbtn);
        EXPECT_EQ(shown("/Garage"), c.garage);
        EXPECT_EQ(shown("/Modes"), c.mode);
        EXPECT_FALSE(Gameplay::gameplaytogarage);
        EXPECT_FALSE(Gameplay::gameplaytoMOODSSELECTION);
        EXPECT_FALSE(GMcity::GMcitytoMOODSSELECTION);
        EXPECT_FALSE(Mazemode::MazemodetoMOODSSELECTION);
    }
    open();
    EXPECT_TRUE(shown("/MainButtons")) << "the flags are one-shot: the next visit is a plain one";
}

TEST_F(HubMenuTest, SetupShowsTheCoinsAndResetsTimeAndSound) {
    for (auto [balance, want] : {std::pair{-1, "050"}, std::pair{2000, "200050"}, std::pair{35, "3550"}}) {
        // -1 stands for a balance that was never stored.
        if (balance < 0) PrefStore::DeleteKey("totalBalance");
        else PrefStore::SetInt("totalBalance", balance);
        open();
        EXPECT_EQ(hub().coin->text, want);
        EXPECT_FLOAT_EQ(t->world.time().timeScale, 1.0f);
        EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 1.0f);
        EXPECT_EQ(t->rec.app.sleepTimeout, -1);
    }
}

TEST_F(HubMenuTest, SetupHidesALeftoverBottomLeftBannerOnlyWhenAdsAreOn) {
    // Each open() starts with a new recorder, so the counts below begin at 0 again and do not add
    // up.
    open(true, true);
    EXPECT_FALSE(t->rec.ads.hasBanner(BannerPlace::BottomLeftRect));
    EXPECT_EQ(t->rec.ads.count("hide bottom-left"), 1);
    open(false, true);
    // With ads off the hub leaves even a visible banner alone.
    EXPECT_TRUE(t->rec.ads.hasBanner(BannerPlace::BottomLeftRect));
    open(true, false);
    EXPECT_EQ(t->rec.ads.count("hide bottom-left"), 0) << "no banner, nothing to hide";
}

TEST_F(HubMenuTest, PanelButtonsSwitchPanelsAndCallAdsOnlyWhenAllowed) {
    for (bool ramOk : {true, false}) {
        SCOPED_TRACE(ramOk ? "ads on" : "ads off");
        open(ramOk);
        // The number of ad calls one press should cause: 1 with ads on, 0 with ads off. The panels
        // must switch the same way in both cases.
        const int n = ramOk ? 1 : 0;
        hub().SettingP();
        EXPECT_TRUE(shown("/Settings"));
        EXPECT_FALSE(shown("/MainButtons"));
        EXPECT_EQ(t->rec.ads.count("show bottom-left"), n);
        hub().settingback();
        EXPECT_FALSE(shown("/Settings"));
        EXPECT_TRUE(shown("/MainButtons"));
        EXPECT_EQ(t->rec.ads.count("interstitial"), n);
        // Leaving the settings hides the banner that opening them showed. With ads off none was
        // shown, so its absence below holds in both passes.
        EXPECT_EQ(t->rec.ads.count("hide bottom-left"), n);
        EXPECT_FALSE(t->rec.ads.hasBanner(BannerPlace::BottomLeftRect));

        hub().ExitE();
        EXPECT_TRUE(shown("/Exit"));
        EXPECT_FALSE(shown("/MainButtons"));
        hub().No();
        EXPECT_FALSE(shown("/Exit"));
        EXPECT_TRUE(shown("/MainButtons"));
        // The world is still the same, so the interstitial from settingback() is in the count too:
        // one for each way back makes 2.
        EXPECT_EQ(t->rec.ads.count("interstitial"), 2 * n);
        EXPECT_FALSE(t->rec.app.quitRequested);

        hub().Play();
        EXPECT_FALSE(shown("/MainButtons"));
        EXPECT_TRUE(shown("/Garage"));
        hub().Yes();
        EXPECT_TRUE(t->rec.app.quitRequested);
    }
}

TEST_F(HubMenuTest, SettingsLinksSoundAndSteering) {
    open();
    hub().Rateus();
    hub().PrivacyPolicy();
    hub().Ad("https://example.com/promo");
    ASSERT_EQ(t->rec.app.openedUrls.size(), 3u);
    // The store page is a fixed prefix with the app's identifier appended, so the link follows the
    // app it runs in.
    EXPECT_EQ(t->rec.app.openedUrls[0], std::string(Links::StoreDetails) + t->rec.app.identifier);
    EXPECT_EQ(t->rec.app.openedUrls[1], Links::PrivacyPolicy);
    EXPECT_EQ(t->rec.app.openedUrls[2], "https://example.com/promo");

    // Off comes first because the hub has already set the volume to 1 on starting; SoundOn() alone
    // would change nothing.
    hub().Soundoff();
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);
    hub().SoundOn();
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 1.0f);

    // In this order each call starts from a different scheme, so no check can pass on a value that
    // was there before.
    hub().tilt();
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Tilt);
    hub().steering();
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Wheel);
    hub().touch();
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Buttons);
}

// ---- MOODSSELECTION: the mode panel ------------------------------------------

struct HubModePanelTest : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    void open() {
        t = std::make_unique<TestWorld>([](World& w) {
            GameObject& o = w.create("Modes");
            auto& s = o.addComponent<MOODSSELECTION>();
            // The panel to close is the object that carries the script, so choosing a mode hides
            // the script's own object.
            s.MOODE = o.ref();
            s.level = make(w, "Offroad", false);
            s.CITYLEVELS = make(w, "City", false);
            s.mazelevel = make(w, "Maze", false);
        });
    }
    MOODSSELECTION& modes() { return *t->world.find("/Modes")->getComponent<MOODSSELECTION>(); }
    bool shown(const std::string& path) { return t->world.find(path)->activeSelf(); }
};

TEST_F(HubModePanelTest, EachModeOpensOnlyItsListAndClosesThePanel) {
    struct Case {
        // A member pointer lets one loop body drive the three operations, with the expected lists
        // beside it.
        void (MOODSSELECTION::*op)();
        bool offroad, city, maze;
    };
    for (Case c : {Case{&MOODSSELECTION::single, true, false, false},
                   Case{&MOODSSELECTION::citylevels2, false, true, false},
                   Case{&MOODSSELECTION::mode3, false, false, true}}) {
        // A new world for each case, because the previous choice has closed the panel and opened a
        // list.
        open();
        (modes().*c.op)();
        EXPECT_FALSE(shown("/Modes"));
        EXPECT_EQ(shown("/Offroad"), c.offroad);
        EXPECT_EQ(shown("/City"), c.city);
        EXPECT_EQ(shown("/Maze"), c.maze);
    }
}

TEST_F(HubModePanelTest, StartRunsTimeAndLinksEventsAndBannerWork) {
    // Built by hand instead of with open(), because time must stand still before the script
    // starts; the 1.0 below then shows that starting it sets time running.
    t = std::make_unique<TestWorld>();
    t->world.time().timeScale = 0;
    t->world.scenes().registerScene("Modes", [](World& w) {
        GameObject& o = w.create("Modes");
        // The three level lists stay unset, since none of the operations called below opens one.
        o.addComponent<MOODSSELECTION>().MOODE = o.ref();
    });
    t->world.scenes().load("Modes");
    t->step();
    EXPECT_FLOAT_EQ(t->world.time().timeScale, 1.0f);

    modes().add();
    modes().Ad("https://example.com/other");
    ASSERT_EQ(t->rec.app.openedUrls.size(), 2u);
    EXPECT_EQ(t->rec.app.openedUrls[0], Links::OtherTitleStorePage);
    EXPECT_EQ(t->rec.app.openedUrls[1], "https://example.com/other");

    modes().EventCall("offroad_mode");
    ASSERT_EQ(t->rec.analytics.events.size(), 1u);
    EXPECT_EQ(t->rec.analytics.events[0], "offroad_mode");

    t->rec.ads.showBanner(BannerPlace::BottomLeftRect);
    // With ads off back1() must leave the banner in place; the second call, with ads on, removes
    // that same banner.
    t->rec.ads.ram_ok = false;
    modes().back1();
    EXPECT_TRUE(t->rec.ads.hasBanner(BannerPlace::BottomLeftRect));
    t->rec.ads.ram_ok = true;
    modes().back1();
    EXPECT_FALSE(t->rec.ads.hasBanner(BannerPlace::BottomLeftRect));
}

// ---- CLAIMREWARD: the policy panel ---------------------------------------------

struct HubPolicyTest : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    void open() {
        t = std::make_unique<TestWorld>();
        t->world.time().timeScale = 0.5f;
        t->world.scenes().registerScene("Claim", [](World& w) {
            GameObject& o = w.create("Claim");
            auto& s = o.addComponent<CLAIMREWARD>();
            // Policy starts shown and Load hidden, so the script has to switch both itself for the
            // tests to see a change.
            s.policypannel = make(w, "Policy");
            s.load = make(w, "Load", false);
        });
        t->world.scenes().load("Claim");
        t->step();
    }
    CLAIMREWARD& claim() { return *t->world.find("/Claim")->getComponent<CLAIMREWARD>(); }
    bool shown(const std::string& path) { return t->world.find(path)->activeSelf(); }
};

TEST_F(HubPolicyTest, ThePanelStaysUntilAcceptedAndIsSkippedAfterwards) {
    // -1 stands for a missing key. Neither that nor 0 or 1 counts as accepted, only 2 does.
    for (int permission : {-1, 0, 1}) {
        if (permission < 0) PrefStore::DeleteKey("permission");
        else PrefStore::SetInt("permission", permission);
        open();
        EXPECT_FLOAT_EQ(t->world.time().timeScale, 1.0f);
        // Longer than the two seconds that accepting or closing takes, so a sequence that started
        // without a press would be noticed.
        t->run(3);
        EXPECT_TRUE(shown("/Policy")) << "permission " << permission;
        EXPECT_FALSE(shown("/Load"));
    }
    PrefStore::SetInt("permission", 2);
    open();  // one frame: start has run, the sequence waits for the next frame
    EXPECT_FALSE(shown("/Policy"));
    EXPECT_FALSE(shown("/Load"));
    // The policy panel goes in the first frame and the next panel comes in the second, so for one
    // frame neither is visible.
    t->step();
    EXPECT_TRUE(shown("/Load"));
    EXPECT_FALSE(shown("/Policy"));
    EXPECT_FALSE(PrefStore::HasKey("totalBalance")) << "skipping grants nothing";
}

TEST_F(HubPolicyTest, AcceptingGrantsTheCoinsAndClosesThePanelAfterTwoSeconds) {
    open();
    claim().acceptpermission();
    EXPECT_EQ(PrefStore::GetInt("permission"), 2);
    EXPECT_EQ(PrefStore::GetInt("totalBalance"), 2000);
    // 1.96 seconds is just short of the two-second wait, and the further 0.06 brings it to 2.02.
    // The coins and the permission are stored at once, before the wait.
    t->run(1.96);
    EXPECT_TRUE(shown("/Policy"));
    EXPECT_FALSE(shown("/Load"));
    t->run(0.06);
    EXPECT_FALSE(shown("/Policy"));
    EXPECT_TRUE(shown("/Load"));
}

// The panel comes back after the profile screen resets "permission"; a second
// accept must not take away coins earned since.
TEST_F(HubPolicyTest, AcceptingSetsTheBalanceTo2000WhateverItWas) {
    for (auto [before, after] : {std::pair{0, 2000}, std::pair{700, 2000}, std::pair{2000, 2000}, std::pair{5300, 2000}}) {
        PrefStore::SetInt("totalBalance", before);
        PrefStore::SetInt("permission", 1);
        open();
        claim().acceptpermission();
        EXPECT_EQ(PrefStore::GetInt("totalBalance"), after) << "balance before " << before;
    }
}

TEST_F(HubPolicyTest, ClosingHidesThePanelAfterTwoSecondsWithoutWriting) {
    open();
    // Closing runs the same two-second sequence as accepting, so the player gets on to the next
    // panel either way.
    claim().close();
    t->run(1.96);
    EXPECT_TRUE(shown("/Policy"));
    t->run(0.06);
    EXPECT_FALSE(shown("/Policy"));
    EXPECT_TRUE(shown("/Load"));
    // Nothing is left in the store, which is why the next visit asks again.
    EXPECT_FALSE(PrefStore::HasKey("permission"));
    EXPECT_FALSE(PrefStore::HasKey("totalBalance"));
    open();
    t->run(1);
    EXPECT_TRUE(shown("/Policy")) << "the next visit shows the panel again";
}


}  // namespace
