/*
 * Plays the real MainMenu content through its buttons and checks the scene files for errors and
 * layout. In the flow tests openMenu() waits for the menu to come up, press() clicks and runs one
 * frame, and toModePanel() goes by way of the garage to the mode cards. From there a test picks a
 * card and a level and checks the stored keys, the static level number and the scene requested.
 * Scene loads follow a timed delay, so the tests run the clock before they look at the last
 * request. Static choices are set before the scene opens, because they outlive the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/Levels2_Lumbrix.h"
#include "frontend/Levels3_Lumbrix.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefStore.h"
#include "support/SceneLevels.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

// Adds one failure per error, so a single run lists them all. The last check catches a file that
// gives no error and yet no build.
TEST(MainMenuSceneTest, SceneFileHasNoErrors) {
    ScenePrepared prepared = prepareSceneFile(kContent / "scenes" / "MainMenu.json");
    for (const std::string& e : prepared.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(prepared.build.has_value());
}

// The real "MainMenu" content with an empty store, played through its buttons.
struct MainMenuSceneFlow : ::testing::Test {
    // Stands before the world so that it outlives it on destruction.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    TestWorld t;

    void SetUp() override {
        VehicleSelection_Lumbrix::_index = 0;
        // No button stands for level -1, so finding 0 later proves that the press wrote it.
        LevelSelection_Lumbrix::LevelNo = -1;
        VehicleSettings::controlScheme = ControlScheme::Buttons;
        Content::open(kContent).attach(t.world);
    }
    void TearDown() override {
        VehicleSelection_Lumbrix::_index = 0;
        LevelSelection_Lumbrix::LevelNo = 0;
    }
    // Opens the scene and waits until the main menu's buttons are live.
    void openMenu() {
        t.world.scenes().load("MainMenu");
        t.step();
        ASSERT_EQ(t.world.scenes().activeName(), "MainMenu");
        // The play button stays hidden while the loading cover is up. The limit of 600 frames
        // makes content that keeps it hidden end in a failed assertion and not in an endless loop.
        for (int i = 0; i < 600 && !shown("/Canvas/MainMenuPanel/PlayButton"); ++i) t.step();
        t.step();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(shown("/Canvas/MainMenuPanel/PlayButton"));
    }
    // Reports the path that was not found, so a renamed object can be traced from the test output.
    GameObject& at(const std::string& path) {
        ObjectRef o = t.world.find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // Counts the parents too: a button with its own flag on is not shown while the panel above it
    // is off.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    bool interactable(const std::string& path) { return at(path).getComponent<Button>()->interactable; }
    // A press as the player makes it, then one frame.
    void press(const std::string& path) {
        // click() tells whether the button took the press, so a press that a player could not make
        // fails the test and is not passed over.
        EXPECT_TRUE(at(path).getComponent<Button>()->click()) << path << " did not take the press";
        t.step();
    }
    void toModePanel() {
        press("/Canvas/MainMenuPanel/PlayButton");
        // The garage's next button shows only for an owned vehicle. On an empty store FREE has to
        // be pressed first; on a later pass over the same store vehicle 0 is already owned and its
        // FREE button is gone.
        if (!shown("/Canvas/GaragePanel/NextButton")) press("/Canvas/GaragePanel/PriceTags/PriceTag0/ForSale/FreeButton");
        press("/Canvas/GaragePanel/NextButton");
        ASSERT_TRUE(shown("/Canvas/ModePanel"));
    }
};

// Walks the whole first session in the order a player meets it, so later presses depend on the
// earlier ones: the panels must be closed before the menu is used, and vehicle 0 owned before the
// garage lets go.
TEST_F(MainMenuSceneFlow, FirstRouteLevelFromAnEmptyStore) {
    openMenu();
    EXPECT_TRUE(shown("/Canvas/ProfilePanel")) << "first start shows the profile panel";
    EXPECT_TRUE(shown("/Canvas/InstructionPanel"));
    press("/Canvas/InstructionPanel/Box/OkButton");
    EXPECT_FALSE(shown("/Canvas/InstructionPanel"));
    EXPECT_EQ(PrefStore::GetInt("insraction_pnl"), 1);
    // The profile is filled in three stages, the form, the avatar and the flag, and the panel must
    // be gone after the last.
    press("/Canvas/ProfilePanel/ProfileForm/NextButton");
    press("/Canvas/ProfilePanel/AvatarGrid/DoneButton");
    press("/Canvas/ProfilePanel/FlagGrid/DoneButton");
    EXPECT_FALSE(shown("/Canvas/ProfilePanel"));

    press("/Canvas/MainMenuPanel/PlayButton");
    EXPECT_TRUE(shown("/Canvas/GaragePanel"));
    EXPECT_FALSE(shown("/Canvas/GaragePanel/NextButton")) << "vehicle 0 is not owned yet";
    // BUY short of cash says so.
    press("/Canvas/GaragePanel/PriceTags/PriceTag0/ForSale/BuyButton");
    EXPECT_TRUE(shown("/Canvas/GaragePanel/Message0"));
    EXPECT_EQ(PrefStore::GetInt("Vehicle0"), 0);
    press("/Canvas/GaragePanel/Message0/OkButton");
    EXPECT_FALSE(shown("/Canvas/GaragePanel/Message0"));
    EXPECT_TRUE(shown("/Canvas/GaragePanel/PriceTags/PriceTag0/ForSale"));
    press("/Canvas/GaragePanel/PriceTags/PriceTag0/ForSale/FreeButton");
    EXPECT_EQ(PrefStore::GetInt("Vehicle0"), 1);
    // Owned: the tag stays, its padlock, BUY and FREE go.
    EXPECT_TRUE(shown("/Canvas/GaragePanel/PriceTags/PriceTag0"));
    EXPECT_FALSE(shown("/Canvas/GaragePanel/PriceTags/PriceTag0/ForSale"));
    press("/Canvas/GaragePanel/NextButton");
    EXPECT_TRUE(shown("/Canvas/ModePanel"));
    EXPECT_FALSE(shown("/Canvas/GaragePanel"));

    press("/Canvas/ModePanel/Cards/RouteCard");
    // Choosing the card reports the mode to analytics, once per press.
    EXPECT_EQ(t.rec.analytics.count("Mode 1"), 1);
    EXPECT_TRUE(shown("/Canvas/RouteLevels"));
    EXPECT_TRUE(interactable("/Canvas/RouteLevels/Level1"));
    EXPECT_FALSE(interactable("/Canvas/RouteLevels/Level2"));
    EXPECT_TRUE(shown("/Canvas/RouteLevels/Level2/Lock"));
    EXPECT_EQ(t.warnings(), 0) << "every reference of the menu screens is wired";

    press("/Canvas/RouteLevels/Level1");
    EXPECT_TRUE(shown("/Canvas/LevelLoadingPanel"));
    // The two runs bracket the delay before loading: after 2.5 s nothing has been requested, after
    // 2.7 s Gameplay has.
    t.run(2.5);
    EXPECT_EQ(t.world.scenes().requests().size(), 1u) << "only MainMenu itself so far";
    t.run(0.2);
    EXPECT_EQ(t.world.scenes().requests().back(), "Gameplay");
    EXPECT_EQ(LevelSelection_Lumbrix::LevelNo, 0);
    EXPECT_EQ(VehicleSelection_Lumbrix::_index, 0);
}

// Completing level 0 of a marker list writes marker 0, which must open the button of
// the next level: the second button of each list.
TEST_F(MainMenuSceneFlow, EachMarkerListOpensTheNextLevelAfterTheFirstCompletion) {
    struct Case {
        const char* card;
        const char* list;
        // Store key written when level 0 of the list is completed. The final 0 is the level
        // number, so "Levels40" belongs to level 0 of the city list and not to a level 40.
        const char* marker;
        const char* mode;  // one button per level of the mode's scene, none leading to an empty level
    };
    for (Case c : {Case{"RouteCard", "RouteLevels", "LevelsTt0", "route"},
                   Case{"ParkingCard", "ParkingLevels", "Levels0", "parking"},
                   Case{"OffroadCard", "OffroadLevels", "LevelsT0", "mode3"},
                   Case{"CityCard", "CityLevels", "Levels40", "city"}}) {
        SCOPED_TRACE(c.list);
        // The first pass removes the marker and the second sets it, on the same world and store.
        // Opening the menu again is what makes the list read the change.
        for (bool completed : {false, true}) {
            if (completed) PrefStore::SetInt(c.marker, 1);
            else PrefStore::DeleteKey(c.marker);
            openMenu();
            toModePanel();
            press(std::string("/Canvas/ModePanel/Cards/") + c.card);
            const std::string list = std::string("/Canvas/") + c.list;
            ASSERT_TRUE(shown(list));
            int buttons = 0;
            // Counts by trying names until one is missing, so the buttons must be numbered from 1
            // without a gap. With Level1, Level2 and Level4 the count would stop at 2.
            for (int n = 1; t.world.find(list + "/Level" + std::to_string(n)); ++n) ++buttons;
            EXPECT_EQ(buttons, cwtest::modeLevels(c.mode));
            EXPECT_TRUE(interactable(list + "/Level1"));
            EXPECT_EQ(interactable(list + "/Level2"), completed);
            EXPECT_EQ(shown(list + "/Level2/Lock"), !completed);
            // One completion opens one more button, not the rest of the list.
            EXPECT_FALSE(interactable(list + "/Level3"));
            EXPECT_EQ(t.warnings(), 0);
        }
    }
}

TEST_F(MainMenuSceneFlow, LevelButtonsPassTheirLevelNumbers) {
    // Level 0 is marked as completed in all three lists, since Level2 could not be pressed
    // otherwise.
    PrefStore::SetInt("LevelsT0", 1);
    PrefStore::SetInt("Levels40", 1);
    PrefStore::SetInt("Levels0", 1);
    struct Case {
        const char* card;
        const char* list;
        // Points at the static that the list fills in for the gameplay scene. It is set to -1
        // before the press, to prove the write, and to 0 afterwards, so that nothing carries over
        // to other tests.
        int* level;
        const char* scene;
    };
    for (Case c : {Case{"ParkingCard", "ParkingLevels", &Levels2_Lumbrix::LevelNo1, "Parking"},
                   Case{"OffroadCard", "OffroadLevels", &Levels3_Lumbrix::LevelNo1, "Gameplay_mode3"},
                   Case{"CityCard", "CityLevels", &Levels4_Lumbrix::LevelNo4, "Citymode"}}) {
        SCOPED_TRACE(c.list);
        openMenu();
        toModePanel();
        press(std::string("/Canvas/ModePanel/Cards/") + c.card);
        *c.level = -1;
        press(std::string("/Canvas/") + c.list + "/Level2");
        // Buttons count from 1 and levels from 0, so Level2 must give 1.
        EXPECT_EQ(*c.level, 1);
        EXPECT_TRUE(shown("/Canvas/LevelLoadingPanel"));
        t.run(2.8);
        EXPECT_EQ(t.world.scenes().requests().back(), c.scene);
        *c.level = 0;
    }
}

TEST_F(MainMenuSceneFlow, PickupListStoresTheLevelAndLoadsBehindTheBar) {
    // This list keeps the highest open level as one number and not as a marker per level. With 2
    // stored, Level3 (level 2) is open and Level4 (level 3) is locked.
    PrefStore::SetInt("LevelUnlocked", 2);
    openMenu();
    toModePanel();
    press("/Canvas/ModePanel/Cards/PickupCard");
    ASSERT_TRUE(shown("/Canvas/PickupLevels"));
    EXPECT_FALSE(shown("/Canvas/ModePanel"));
    EXPECT_TRUE(interactable("/Canvas/PickupLevels/Level3"));
    EXPECT_FALSE(interactable("/Canvas/PickupLevels/Level4"));
    press("/Canvas/PickupLevels/Level3");
    EXPECT_EQ(PrefStore::GetInt("LevelIndex"), 2);
    EXPECT_TRUE(shown("/Canvas/LoadingBarPanel"));
    t.run(1.5);
    const std::string percent = at("/Canvas/LoadingBarPanel/Percent").getComponent<Text>()->text;
    // The bar fills in about 3 s, so 1.5 s is half way. The small range leaves room for the frame
    // that press() runs and for rounding.
    EXPECT_TRUE(percent == "50%" || percent == "51%" || percent == "52%") << percent;
    // Brings the total to 3.1 s, just past the end of the bar.
    t.run(1.6);
    EXPECT_EQ(t.world.scenes().requests().back(), "GamePlay");
    EXPECT_EQ(t.warnings(), 0);
}

TEST_F(MainMenuSceneFlow, FreeModeCardLoadsFreeMode) {
    openMenu();
    toModePanel();
    press("/Canvas/ModePanel/Cards/FreeModeCard");
    EXPECT_TRUE(shown("/Canvas/LoadingBarPanel"));
    // At 2.9 s the bar is still filling and at 3.1 s it is done, so the request must fall between
    // the two.
    t.run(2.9);
    EXPECT_NE(t.world.scenes().requests().back(), "FreeMode");
    t.run(0.2);
    EXPECT_EQ(t.world.scenes().requests().back(), "FreeMode");
}

TEST_F(MainMenuSceneFlow, SettingsPanelSavesThroughItsButtons) {
    // With the flag set, the first-start panels stay closed and the menu can be used straight
    // away.
    PrefStore::SetInt("insraction_pnl", 1);
    openMenu();
    press("/Canvas/MainMenuPanel/SettingsButton");
    ASSERT_TRUE(shown("/Canvas/SettingsPanel"));
    at("/Canvas/SettingsPanel/General/SoundSlider").getComponent<Slider>()->setValue(0.4f);
    // The slider's value reaches the source in a frame, so a step is needed before the volume is
    // read.
    t.step();
    EXPECT_FLOAT_EQ(at("/MainMenuScript").getComponent<AudioSource>()->volume, 0.4f)
        << "the sound slider drives the click source";
    press("/Canvas/SettingsPanel/General/SoundOff");
    press("/Canvas/SettingsPanel/TabButtons/QualityTab");
    EXPECT_TRUE(shown("/Canvas/SettingsPanel/Quality"));
    EXPECT_FALSE(shown("/Canvas/SettingsPanel/General"));
    press("/Canvas/SettingsPanel/Quality/HighButton");
    press("/Canvas/SettingsPanel/TabButtons/ControlsTab");
    press("/Canvas/SettingsPanel/Controls/WheelControl");
    press("/Canvas/SettingsPanel/SaveButton");
    // The saved numbers follow the choices: High is 2, the wheel is 1 and sound off is 1. The
    // volume of 0.4 is kept beside the switch, so turning sound off does not wipe it.
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 2);
    EXPECT_EQ(PrefStore::GetInt("ControlIndex"), 1);
    EXPECT_EQ(PrefStore::GetInt("SoundSetting"), 1);
    EXPECT_FLOAT_EQ(PrefStore::GetFloat("SoundVolume"), 0.4f);
    EXPECT_FALSE(shown("/Canvas/SettingsPanel"));
    EXPECT_TRUE(shown("/Canvas/MainMenuPanel"));
    EXPECT_EQ(t.warnings(), 0);
}

// The window build draws the menus from the looks: every UI object needs its rectangle.
TEST(MainMenuSceneTest, EveryCanvasObjectHasARectangle) {
    auto store = PrefStore::inMemory();
    TestWorld t;
    Content::open(kContent).attach(t.world);
    t.world.scenes().load("MainMenu");
    t.step();
    int checked = 0;
    t.world.forEachObject([&](GameObject& o) {
        // rfind with position 0 only matches at the start, so this keeps paths that begin with
        // "/Canvas". Objects named "Script" are left out of the check.
        if (o.path().rfind("/Canvas", 0) != 0 || o.name() == "Script") return;
        ++checked;
        EXPECT_TRUE(o.looks().hasRect) << o.path();
    });
    // Guards against passing on an empty scene, where the loop would have nothing to fail on.
    EXPECT_GT(checked, 300);
}

// However many levels a mode has, its list's buttons lie wholly on the 1280 x 720
// screen, in both menus.
TEST(MainMenuSceneTest, EveryLevelListButtonIsOnTheScreen) {
    int checked = 0;
    for (const char* scene : {"MainMenu", "Privicypanel"}) {
        const nlohmann::json file = cwtest::sceneJson(kContent, scene);
        ASSERT_TRUE(file.is_object()) << scene;
        // A lambda cannot call itself by name without a declared type, so the walk is held in a
        // std::function and captures itself by reference.
        std::function<void(const nlohmann::json&, const std::string&, bool)> walk =
            [&](const nlohmann::json& o, const std::string& path, bool inList) {
                const std::string name = o.value("name", "");
                const std::string here = path + "/" + name;
                // "Levels" has 6 letters, so the size test leaves out an object called just that
                // and accepts a name such as "RouteLevels".
                const bool list = name.size() > 6 && name.ends_with("Levels");
                if (inList && name.starts_with("Level") && o.contains("looks")) {
                    const nlohmann::json& r = o["looks"]["rect"];
                    const float x = r[0], y = r[1], w = r[2], h = r[3];
                    // Touching the edge is allowed: a button at x 1180 and 100 wide ends at 1280
                    // and passes, while one at 1181 fails.
                    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 720)
                        << scene << " " << here << " at " << x << ", " << y << ", " << w << " x " << h;
                    ++checked;
                }
                // The flag describes the direct parent only, so a lock below a level button is not
                // measured as a button. A missing "children" gives an empty array, which ends the
                // recursion.
                for (const nlohmann::json& c : o.value("children", nlohmann::json::array())) walk(c, here, list);
            };
        for (const nlohmann::json& o : file["objects"]) walk(o, "", false);
    }
    // Counts over both scenes together, so a change of naming that left the filter matching little
    // would fail here.
    EXPECT_GT(checked, 60);
}

} // namespace
