/*
 * Walks through the profile steps in scenes built from content files, after checking that the
 * profile scene file itself loads without errors. Each press clicks a button found by its path and
 * then runs a frame, so the checks that follow see its effect in the object tree and in the
 * preference store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Components.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

TEST(ProfileSceneTest, SceneFileHasNoErrors) {
    ScenePrepared prepared = prepareSceneFile(kContent / "scenes" / "profile.json");
    // Each error becomes a failure of its own, so one run lists them all.
    for (const std::string& e : prepared.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(prepared.build.has_value());
}

struct ProfileSceneFlow : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    TestWorld t;

    void SetUp() override { Content::open(kContent).attach(t.world); }
    // The load takes effect on the first step, and the second gives the new scene another frame. A
    // failed ASSERT leaves just this helper, not the calling test.
    void open(const std::string& scene) {
        t.world.scenes().load(scene);
        t.step();
        ASSERT_EQ(t.world.scenes().activeName(), scene);
        t.step();
    }
    GameObject& at(const std::string& path) {
        ObjectRef o = t.world.find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // Takes the parents into account, so a button inside a closed panel counts as hidden even if
    // it is active itself.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    void press(const std::string& path) {
        EXPECT_TRUE(at(path).getComponent<Button>()->click()) << path << " did not take the press";
        t.step();
    }
};

TEST_F(ProfileSceneFlow, ANewPlayerWalksTheThreeStepsAndMovesOn) {
    open("profile");
    EXPECT_TRUE(shown("/Canvas/ProfileForm"));
    at("/Canvas/ProfileForm/NameField").getComponent<InputField>()->text = "Lea";
    at("/Canvas/ProfileForm/CountryField").getComponent<InputField>()->text = "Peru";
    press("/Canvas/ProfileForm/NextButton");
    EXPECT_EQ(PrefStore::GetString("Name"), "Lea");
    EXPECT_EQ(PrefStore::GetString("cuntry"), "Peru");
    EXPECT_EQ(PrefStore::GetInt("Profile_ok"), 1);
    EXPECT_TRUE(shown("/Canvas/AvatarGrid"));
    EXPECT_FALSE(shown("/Canvas/FlagGrid"));

    press("/Canvas/AvatarGrid/Avatar2");
    EXPECT_EQ(PrefStore::GetInt("PIC"), 2);
    EXPECT_TRUE(shown("/Canvas/AvatarGrid/Frame2"));
    press("/Canvas/AvatarGrid/DoneButton");
    EXPECT_TRUE(shown("/Canvas/FlagGrid"));
    EXPECT_FALSE(shown("/Canvas/AvatarGrid"));
    press("/Canvas/FlagGrid/Flag5");
    EXPECT_EQ(PrefStore::GetInt("flag"), 5);
    press("/Canvas/FlagGrid/DoneButton");
    EXPECT_FALSE(shown("/Canvas/FlagGrid"));
    EXPECT_TRUE(shown("/Canvas/Leaving"));
    // The next scene is not requested at once: the Leaving panel is up first, and the request must
    // have come by 6.1 s.
    t.run(6.1);
    EXPECT_EQ(t.world.scenes().requests().back(), "Splash_LOdings2");
    EXPECT_EQ(t.warnings(), 0);
}

TEST_F(ProfileSceneFlow, AChoiceInTheMainMenuProfileShowsOnItsBadge) {
    open("MainMenu");
    // The play button may need some frames to appear. The limit of 600 steps keeps a menu that
    // does not get there from hanging the test.
    for (int i = 0; i < 600 && !shown("/Canvas/MainMenuPanel/PlayButton"); ++i) t.step();
    t.step();
    ASSERT_TRUE(shown("/Canvas/ProfilePanel"));
    press("/Canvas/ProfilePanel/ProfileForm/NextButton");
    press("/Canvas/ProfilePanel/AvatarGrid/Avatar4");
    EXPECT_EQ(PrefStore::GetInt("PIC"), 4);
    EXPECT_TRUE(shown("/Canvas/MainMenuPanel/Badge/Avatars/Avatar4"));
    EXPECT_FALSE(shown("/Canvas/MainMenuPanel/Badge/Avatars/Avatar0"));
    press("/Canvas/ProfilePanel/AvatarGrid/DoneButton");
    // No flag was picked, yet the button still finishes the step and closes the whole panel.
    press("/Canvas/ProfilePanel/FlagGrid/DoneButton");
    EXPECT_FALSE(shown("/Canvas/ProfilePanel"));
}

}  // namespace
