/*
 * Plays the real hub scene from the content folder through its own buttons, after checking that
 * the scene file prepares without errors. A test sets preferences and return flags, calls
 * openAccepted() to get past the policy panel, then presses buttons by their path and checks
 * panels, labels, stored values and recorded calls. Because the scene is the shipped one and not
 * built by the test, these tests cover its wiring as well as the scripts: a renamed object or an
 * unconnected button fails here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/LevelSelection.h"
#include "modes/city/GMcity.h"
#include "modes/maze/Mazemode.h"
#include "modes/offroad/Gameplay.h"
#include "platform/Components.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

TEST(HubSceneTest, SceneFileHasNoErrors) {
    // Preparing the file returns its errors as text, and each becomes a failure of its own, so one
    // run lists them together.
    ScenePrepared prepared = prepareSceneFile(kContent / "scenes" / "Privicypanel.json");
    for (const std::string& e : prepared.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(prepared.build.has_value());
}

// The real "Privicypanel" content, played through its buttons.
struct HubSceneFlow : ::testing::Test {
    // The store comes before the world, so it is destroyed after it. Tests fill it before
    // openAccepted(), since the scene reads it while starting.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    TestWorld t;

    void SetUp() override {
        // These statics outlive a world; a flag left set by an earlier test would make the hub
        // open on another panel.
        Gameplay::gameplaytogarage = false;
        Gameplay::gameplaytoMOODSSELECTION = false;
        GMcity::GMcitytoMOODSSELECTION = false;
        Mazemode::MazemodetoMOODSSELECTION = false;
        LevelSelection::levelNO = 0;
        Content::open(kContent).attach(t.world);
    }
    void TearDown() override {
        LevelSelection::levelNO = 0;
        // The settings test leaves the steering on Tilt, which is static as well.
        VehicleSettings::controlScheme = ControlScheme::Buttons;
    }
    // Opens the scene with the policy already accepted and waits for the hub.
    void openAccepted() {
        // A stored 2 counts as accepted, so the policy panel is skipped without a press.
        PrefStore::SetInt("permission", 2);
        t.world.scenes().load("Privicypanel");
        t.step();
        ASSERT_EQ(t.world.scenes().activeName(), "Privicypanel");
        // The hub is not up in the first frame; the policy sequence needs a little more time to
        // hand over to it.
        t.run(0.06);
        ASSERT_TRUE(shown("/Canvas/Hub"));
    }
    GameObject& at(const std::string& path) {
        ObjectRef o = t.world.find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // Takes the parents into account: a mark inside a level list is shown only while that list is
    // open, so the marks must be checked before going back.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return at(path).getComponent<Text>()->text; }
    // Uses the button's own click, which returns false when the press is not taken, and then runs
    // a frame so that the checks see its effects.
    void press(const std::string& path) {
        EXPECT_TRUE(at(path).getComponent<Button>()->click()) << path << " did not take the press";
        t.step();
    }
};

TEST_F(HubSceneFlow, AReturningLevelOpensTheHubOnTheGarageOnce) {
    Gameplay::gameplaytogarage = true;
    PrefStore::SetInt("totalBalance", 2300);
    openAccepted();
    EXPECT_FALSE(shown("/Canvas/PolicyPanel"));
    EXPECT_TRUE(shown("/Canvas/Hub/GaragePanel"));
    EXPECT_FALSE(shown("/Canvas/Hub/MainButtons"));
    EXPECT_FALSE(Gameplay::gameplaytogarage);
    EXPECT_EQ(text("/Canvas/Hub/MainButtons/Coins/Amount"), "230050");
    EXPECT_EQ(t.warnings(), 0) << "every reference of the hub is wired";
}

TEST_F(HubSceneFlow, LevelListsFollowTheirCountsAndAChoiceLoadsTheMode) {
    PrefStore::SetInt("Unlockedlevels", 2);
    PrefStore::SetInt("Unlockedlevelsmod3", 1);
    // Makes the hub open on the mode panel, which saves the walk there through the menu.
    Mazemode::MazemodetoMOODSSELECTION = true;
    openAccepted();
    ASSERT_TRUE(shown("/Canvas/Hub/ModePanel"));
    press("/Canvas/Hub/ModePanel/MazeCard");
    EXPECT_TRUE(shown("/Canvas/Hub/MazeLevels"));
    EXPECT_FALSE(shown("/Canvas/Hub/ModePanel"));
    EXPECT_EQ(t.rec.analytics.count("maze_mode"), 1);
    // One finished maze level: Level1 is done, Level2 is open and Level3 is still locked. The
    // off-road count of 2 moves the same pattern on by one button.
    EXPECT_TRUE(shown("/Canvas/Hub/MazeLevels/Level1/Done"));
    EXPECT_TRUE(shown("/Canvas/Hub/MazeLevels/Level2/Open"));
    EXPECT_TRUE(shown("/Canvas/Hub/MazeLevels/Level3/Lock"));
    press("/Canvas/Hub/MazeLevels/BackButton");
    press("/Canvas/Hub/ModePanel/OffroadCard");
    EXPECT_TRUE(shown("/Canvas/Hub/OffroadLevels/Level2/Done"));
    EXPECT_TRUE(shown("/Canvas/Hub/OffroadLevels/Level3/Open"));
    press("/Canvas/Hub/OffroadLevels/Level3");
    // The buttons are named from 1 but levels count from 0, so Level3 chooses 2.
    EXPECT_EQ(LevelSelection::levelNO, 2);
    EXPECT_EQ(t.rec.analytics.count("offroad level_no=2"), 1);
    EXPECT_TRUE(shown("/Canvas/Hub/LoadingPanel"));
    // Just past the five seconds that the loading panel stays up before the mode's scene is
    // requested.
    t.run(5.1);
    EXPECT_EQ(t.world.scenes().requests().back(), "Gameplay");
}

TEST_F(HubSceneFlow, EditingTheProfileShowsItInMenuAndGarage) {
    openAccepted();
    press("/Canvas/Hub/MainButtons/ProfileButton");
    EXPECT_TRUE(shown("/Canvas/Hub/ProfileCard"));
    press("/Canvas/Hub/ProfileCard/MoreButton");
    EXPECT_TRUE(shown("/Canvas/Hub/ProfileCard2"));
    EXPECT_FALSE(shown("/Canvas/Hub/ProfileCard"));
    press("/Canvas/Hub/ProfileCard2/BackButton");
    EXPECT_TRUE(shown("/Canvas/Hub/ProfileCard")) << "back on the first card";
    press("/Canvas/Hub/ProfileCard/EditButton");
    EXPECT_TRUE(shown("/Canvas/Hub/EditProfile"));
    EXPECT_FALSE(shown("/Canvas/Hub/ProfileCard"));
    EXPECT_FALSE(shown("/Canvas/Hub/MainButtons"));

    at("/Canvas/Hub/EditProfile/NameInput").getComponent<InputField>()->text = "Zoe";
    press("/Canvas/Hub/EditProfile/Female");
    EXPECT_TRUE(shown("/Canvas/Hub/EditProfile/Female/Check"));
    EXPECT_FALSE(shown("/Canvas/Hub/EditProfile/Male/Check"));
    // The avatar's number is stored as it stands: Avatar3 writes 3, and the menu then shows the
    // sprite avatar_3.
    press("/Canvas/Hub/EditProfile/Avatar3");
    press("/Canvas/Hub/EditProfile/SaveButton");
    EXPECT_FALSE(shown("/Canvas/Hub/EditProfile"));
    EXPECT_TRUE(shown("/Canvas/Hub/MainButtons"));
    EXPECT_EQ(PrefStore::GetString("PlayerName"), "Zoe");
    EXPECT_EQ(PrefStore::GetInt("Gender"), 2);
    EXPECT_EQ(PrefStore::GetInt("Profile"), 3);
    EXPECT_EQ(text("/Canvas/Hub/MainButtons/ProfileButton/PlayerName"), "Zoe");
    // text() reads a label whether or not its panel is shown, so the garage can be checked from
    // the main menu.
    EXPECT_EQ(text("/Canvas/Hub/GaragePanel/PlayerName"), "Zoe");
    EXPECT_EQ(at("/Canvas/Hub/MainButtons/ProfileButton/Avatar").getComponent<Image>()->sprite.name, "avatar_3");
    EXPECT_EQ(t.warnings(), 0);
}

TEST_F(HubSceneFlow, SettingsAndExitButtons) {
    openAccepted();
    press("/Canvas/Hub/MainButtons/SettingsButton");
    EXPECT_TRUE(shown("/Canvas/Hub/SettingsPanel"));
    press("/Canvas/Hub/SettingsPanel/SoundOff");
    EXPECT_FLOAT_EQ(t.rec.audio.listenerVolume, 0.0f);
    press("/Canvas/Hub/SettingsPanel/Tilt");
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Tilt);
    press("/Canvas/Hub/SettingsPanel/BackButton");
    EXPECT_TRUE(shown("/Canvas/Hub/MainButtons"));
    press("/Canvas/Hub/MainButtons/ExitButton");
    EXPECT_TRUE(shown("/Canvas/Hub/ExitDialog"));
    press("/Canvas/Hub/ExitDialog/Box/Yes");
    EXPECT_TRUE(t.rec.app.quitRequested);
}

}  // namespace
