/*
 * Checks the result screen: the panel and sound for each outcome, the bonus count-up and payout,
 * level unlocking, and where the buttons lead. Outcome and figures reach the screen through
 * PrefStore, so the keys must be written before the scene loads; effects are then read from the
 * same store, the texts and the list of scene requests. The fixture tests run a small screen built
 * in code with placeholder target scenes, while the content tests load the real scene file and
 * click its buttons. Two separate delays of 3 s shape the timings: one from load to payout, one
 * from a click to the scene change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modes/pickup/GameOverScript.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// A result screen built in code: the script on "Screen", three hidden panels, the
// loading bar and the three bonus texts.
void buildResult(World& w) {
    GameObject& screen = w.create("Screen");
    screen.addComponent<AudioSource>();
    auto& s = screen.addComponent<GameOverScript>();
    s.LevelCompleteSound = AudioClip{"complete"};
    s.LevelFailedSound = AudioClip{"failed"};
    s.LerpSpeed = 4;
    // The panels start inactive, so a panel that a test sees active was switched on by the script.
    // Their names double as the root paths used in the lookups below.
    for (const char* name : {"LevelComplete", "LevelFailed", "TimeUp"}) w.create(name).setActive(false);
    s.LevelComplete = w.find("/LevelComplete");
    s.LevelFailed = w.find("/LevelFailed");
    s.TimeUp = w.find("/TimeUp");
    GameObject& loading = w.create("Loading");
    loading.setActive(false);
    s.LoadingPanel = loading.ref();
    s.LoadingSlider = &w.create("Slider", loading.ref()).addComponent<Slider>();
    s.LoadingTxt = &w.create("Percent", loading.ref()).addComponent<Text>();
    s.CoinBonusText = &w.create("Coin").addComponent<Text>();
    s.TimeBonusText = &w.create("TimeBonus").addComponent<Text>();
    s.TotalBonusText = &w.create("Total").addComponent<Text>();
}

struct GameOverScriptTest : ::testing::Test {
    // Declared before t, so it is destroyed after it and the store outlives the world that uses
    // it.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    // Starts a fresh world on the result screen and runs its first frame. The store is not reset,
    // so keys set by the test, or left by an earlier open in the same test, are what the script
    // finds; only GameOver and Earning are overwritten here. The target scenes are registered
    // before the load so that later button presses have something to switch to.
    void open(const std::string& outcome, int earning = 0) {
        PrefStore::SetString(Keys::GameOver, outcome);
        PrefStore::SetInt(Keys::Earning, earning);
        t = std::make_unique<TestWorld>();
        for (const char* other : {SceneId::GamePlay, SceneId::MainMenu})
            t->world.scenes().registerScene(other, [](World& w) { w.create("Other"); });
        t->world.scenes().registerScene(SceneId::GameOver, buildResult);
        t->world.scenes().load(SceneId::GameOver);
        t->step();
    }
    GameOverScript& screen() { return *t->world.find("/Screen")->getComponent<GameOverScript>(); }
    bool shown(const char* path) { return t->world.find(path)->activeSelf(); }
    std::string text(const char* path) { return t->world.find(path)->getComponent<Text>()->text; }
    // Counts one-shot plays only, so the same clip played any other way would not be found. The
    // record belongs to the current world and starts again with each open.
    int plays(const std::string& clip) {
        int n = 0;
        for (auto& p : t->rec.audio.plays) n += (p.clip == clip && p.oneShot) ? 1 : 0;
        return n;
    }
    // Searches all requests made in the current world, unlike the checks on back(), which look at
    // the latest one only.
    bool requested(const std::string& scene) {
        for (auto& r : t->world.scenes().requests())
            if (r == scene) return true;
        return false;
    }
};

TEST_F(GameOverScriptTest, ShowsThePanelAndSoundOfTheOutcome) {
    struct Case {
        std::string outcome;
        const char* panel;  // nullptr: none
        int completeSounds, failedSounds;
    };
    // TimeUp has its own panel but shares the failed sound. The lower-case "levelcomplete" matches
    // no outcome, which pins the comparison as case-sensitive.
    for (const Case& c : {Case{"LevelComplete", "/LevelComplete", 1, 0}, Case{"LevelFailed", "/LevelFailed", 0, 1},
                          Case{"TimeUp", "/TimeUp", 0, 1}, Case{"", nullptr, 0, 0}, Case{"levelcomplete", nullptr, 0, 0}}) {
        SCOPED_TRACE("GameOver=\"" + c.outcome + "\"");
        open(c.outcome);
        for (const char* p : {"/LevelComplete", "/LevelFailed", "/TimeUp"})
            EXPECT_EQ(shown(p), c.panel && std::string(p) == c.panel) << p;
        EXPECT_EQ(plays("complete"), c.completeSounds);
        EXPECT_EQ(plays("failed"), c.failedSounds);
        EXPECT_EQ(screen().isComplete, c.outcome == "LevelComplete");
    }
}

TEST_F(GameOverScriptTest, FailedOutcomeShowsTheHandedOverValuesAndWritesNoKey) {
    PrefStore::SetInt(Keys::Time, 12);
    PrefStore::SetInt(Keys::TotalBonus, 5);
    PrefStore::SetInt(Keys::TotalEarning, 1000);
    PrefStore::SetInt(Keys::LevelIndex, 3);
    PrefStore::SetInt(Keys::LevelUnlocked, 3);
    open("LevelFailed", 30);
    // Runs past the 3 s mark at which a completed level pays, so a payout wrongly made for a
    // failure would show in the checks below.
    t->run(5);
    EXPECT_EQ(text("/TimeBonus"), " 12 Sec");
    EXPECT_EQ(text("/Coin"), " $ 30");
    EXPECT_EQ(text("/Total"), " $ 5");
    // The sum 1000 + 30 + 5 is only logged; the stored TotalEarning stays at 1000.
    EXPECT_TRUE(t->logged("1035")) << "TotalEarning + Earning + TotalBonus goes to the console";
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 1000);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 5);
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelUnlocked), 3);
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelIndex), 3);
}

TEST_F(GameOverScriptTest, CompletedLevelCountsUpTheBonusesAndPaysThemTwice) {
    struct Case {
        int score;
        const char *coin, *time, *total;
        int bonus;
    };
    // A Time of 20 gives a time bonus of 70 in each case, and the score is added to it: 40 + 70 =
    // 110. TotalEarning then grows by twice that, 500 + 220 = 720. Shown amounts have at least two
    // digits, so 7 reads "07$" and 0 reads "00$".
    for (const Case& c : {Case{40, "40$", "70$", "110$", 110}, Case{0, "00$", "70$", "70$", 70},
                          Case{7, "07$", "70$", "77$", 77}}) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        PrefStore::SetInt(Keys::TotalEarning, 500);
        PrefStore::SetInt(Keys::TotalBonus, 99);  // left over from the level before
        PrefStore::SetInt(Keys::Time, 20);
        open("LevelComplete", c.score);
        EXPECT_EQ(text("/Coin"), "00$") << "replaced from the first frame";
        EXPECT_EQ(text("/TimeBonus"), "00$");
        EXPECT_EQ(text("/Total"), "00$");
        // The leftover 99 is cleared on the first frame, well before the payout, so it cannot be
        // added to this level's bonus.
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 0);

        t->run(2.9);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 500) << "paid only at 3 s";
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 0);
        // Both bonus targets are already in place just before the payout, although nothing has
        // been stored yet.
        EXPECT_EQ(screen().ScoreBonus, static_cast<float>(c.score));
        EXPECT_EQ(screen().TimeBonus, 70.0f);

        t->run(0.2);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), c.bonus);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 500 + 2 * c.bonus);
        EXPECT_EQ(screen().totalEarning, 500 + 2 * c.bonus);

        // The shown numbers close only a share of the remaining gap each frame, so they need time
        // to reach their targets. The long run would also expose a second payout.
        t->run(10);
        EXPECT_EQ(text("/Coin"), c.coin);
        EXPECT_EQ(text("/TimeBonus"), c.time);
        EXPECT_EQ(text("/Total"), c.total);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 500 + 2 * c.bonus) << "paid once";
    }
}

TEST_F(GameOverScriptTest, CountUpMovesByLerpSpeedTimesDelta) {
    PrefStore::SetInt(Keys::Time, 20);
    open("LevelComplete", 100);
    t->run(1.0);  // score bonus target 100 is set at 1 s
    // Putting the shown value back to 0 once the target is known makes a single step predictable:
    // 0 + (100 - 0) * 0.2 = 20. The 4 in the factor is the LerpSpeed set in buildResult.
    screen().TotalScoreBonus = 0;
    t->step(0.05);  // factor 4 * 0.05 = 0.2
    EXPECT_NEAR(screen().TotalScoreBonus, 20.0f, 1e-3f);
    EXPECT_EQ(text("/Coin"), "20$");
}

TEST_F(GameOverScriptTest, CompletingTheHighestLevelUnlocksTheNext) {
    struct Case {
        int index, unlocked, expected;
    };
    // The unlocked level moves up by one only when the finished index equals it: 4 with 4 gives 5,
    // while replaying 2 with 4 unlocked leaves 4. Index 14 still raises it to 15, so the unlocked
    // value may pass the last level index.
    for (const Case& c : {Case{4, 4, 5}, Case{2, 4, 4}, Case{0, 0, 1}, Case{14, 14, 15}}) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " unlocked " + std::to_string(c.unlocked));
        PrefStore::SetInt(Keys::LevelIndex, c.index);
        PrefStore::SetInt(Keys::LevelUnlocked, c.unlocked);
        open("LevelComplete");
        // Checked right after the first frame, so the unlock does not wait for the payout at 3 s.
        EXPECT_EQ(PrefStore::GetInt(Keys::LevelUnlocked), c.expected);
    }
    PrefStore::SetInt(Keys::LevelIndex, 6);
    PrefStore::SetInt(Keys::LevelUnlocked, 6);
    open("LevelFailed");
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelUnlocked), 6) << "only a completed level unlocks";
}

TEST_F(GameOverScriptTest, HomeBeforeThreeSecondsForfeitsTheBonus) {
    PrefStore::SetInt(Keys::TotalEarning, 300);
    PrefStore::SetInt(Keys::TotalBonus, 99);
    PrefStore::SetInt(Keys::Time, 20);
    open("LevelComplete", 40);
    t->run(1.5);
    screen().Home();
    // The request is recorded during the call itself; the active scene changes in the step that
    // follows.
    EXPECT_EQ(t->world.scenes().requests().back(), SceneId::MainMenu);
    t->step();
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::MainMenu) << "loaded at once, not in the background";
    // Runs well past the payout time, so a payout timer that survived the scene change would alter
    // TotalEarning. TotalBonus is 0 because loading the completed screen had already cleared the
    // 99.
    t->run(5);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 300);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 0);
}

TEST_F(GameOverScriptTest, NextLoadsTheFollowingLevelAfterTheLoadingBar) {
    struct Case {
        int index, stored;
        const char* scene;
    };
    // Index 14 is the last level: it stays stored so the level manager keeps a level to load.
    for (const Case& c : {Case{0, 1, SceneId::GamePlay}, Case{12, 13, SceneId::GamePlay},
                          Case{13, 14, SceneId::MainMenu}, Case{14, 14, SceneId::MainMenu},
                          Case{20, 14, SceneId::MainMenu}}) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        PrefStore::SetInt(Keys::LevelIndex, c.index);
        open("LevelComplete", 10);
        t->run(0.5);
        // Starting from stopped time shows that the click itself sets the scale back to 1 for the
        // loading bar.
        t->world.time().timeScale = 0;
        screen().NextBtnClick();
        EXPECT_EQ(t->world.time().timeScale, 1.0f);
        EXPECT_FALSE(screen().isComplete);
        EXPECT_EQ(PrefStore::GetInt(Keys::LevelIndex), c.stored);
        EXPECT_FALSE(shown("/LevelComplete"));
        EXPECT_TRUE(shown("/Loading"));

        t->run(1.5);
        float bar = t->world.find("/Loading/Slider")->getComponent<Slider>()->value();
        // Half of the 3 s loading time has passed, so the bar stands near 0.5; the tolerance
        // leaves room for frame steps. The percent text cuts off decimals, so 0.509 would read
        // "50%".
        EXPECT_NEAR(bar, 0.5f, 0.03f);
        EXPECT_EQ(text("/Loading/Percent"), std::to_string(static_cast<int>(bar * 100)) + "%");
        const std::string frozen = text("/Coin");
        // Brings the time since the click to 2.8 s, just short of the request. The next 0.2 s
        // reaches 3 s, and the last 0.1 s lets the requested scene become active.
        t->run(1.3);
        EXPECT_EQ(text("/Coin"), frozen) << "the count-up stops";
        EXPECT_FALSE(requested(c.scene));
        t->run(0.2);
        EXPECT_EQ(t->world.scenes().requests().back(), c.scene);
        t->run(0.1);
        EXPECT_EQ(t->world.scenes().activeName(), c.scene);
    }
}

TEST_F(GameOverScriptTest, RestartLoadsThePickUpSceneAfterThreeSeconds) {
    // Restart leads to the same scene after a win and after a failure, with the same 3 s wait as
    // the next button.
    for (const std::string outcome : {"LevelComplete", "LevelFailed"}) {
        SCOPED_TRACE(outcome);
        open(outcome);
        screen().Restart();
        EXPECT_FALSE(shown("/LevelComplete"));
        EXPECT_TRUE(shown("/Loading"));
        t->run(2.9);
        EXPECT_FALSE(requested(SceneId::GamePlay));
        t->run(0.2);
        EXPECT_EQ(t->world.scenes().requests().back(), SceneId::GamePlay);
        t->run(0.1);
        EXPECT_EQ(t->world.scenes().activeName(), SceneId::GamePlay);
    }
}

// ---- the scene file ------------------------------------------------------

TEST(GameOverScriptContent, SceneFileHasNoErrors) {
    Content content = Content::open(COACHWAY_SOURCE_DIR "/content");
    // Each error is reported as its own failure, so one run lists all of them.
    for (auto& e : content.errors) ADD_FAILURE() << e;
    ScenePrepared p = prepareSceneFile(content.sceneFile(SceneId::GameOver));
    for (auto& e : p.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(p.build.has_value());
    EXPECT_GE(content.buildList.size(), 2u);
    bool hasGameOver = false, hasGamePlay = false;
    for (auto& n : content.buildList) {
        // The comparison binds tighter than |=, so each flag stays true after its first match,
        // wherever the scene stands in the list.
        hasGameOver |= n == SceneId::GameOver;
        hasGamePlay |= n == SceneId::GamePlay;
    }
    EXPECT_TRUE(hasGameOver);
    EXPECT_TRUE(hasGamePlay);
}

TEST(GameOverScriptContent, RealSceneCountsACompletedLevelAndItsButtonsWork) {
    // The handle is held only to keep the store alive; all access goes through the static
    // PrefStore calls.
    auto store = PrefStore::inMemory();
    PrefStore::SetString(Keys::GameOver, "LevelComplete");
    PrefStore::SetInt(Keys::Earning, 40);
    PrefStore::SetInt(Keys::Time, 20);
    PrefStore::SetInt(Keys::TotalEarning, 100);
    PrefStore::SetInt(Keys::LevelIndex, 2);
    PrefStore::SetInt(Keys::LevelUnlocked, 2);
    TestWorld t;
    Content content = Content::open(COACHWAY_SOURCE_DIR "/content");
    content.attach(t.world);
    t.world.scenes().load(SceneId::GameOver);
    t.step();
    ASSERT_EQ(t.world.scenes().activeName(), SceneId::GameOver);

    ObjectRef complete = t.world.find("LevelComplete");
    ASSERT_TRUE(complete);
    EXPECT_TRUE(complete->activeInHierarchy());
    EXPECT_FALSE(t.world.find("LevelFailed")->activeInHierarchy());
    EXPECT_FALSE(t.world.find("TimeUp")->activeInHierarchy());
    // Covers the payout at 3 s and leaves time for the texts to settle. The figures are 40 + 70 =
    // 110 and 100 + 2 * 110 = 320.
    t.run(6);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 110);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 320);
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelUnlocked), 3);
    EXPECT_EQ(t.world.find("TotalBonusText")->getComponent<Text>()->text, "110$");
    EXPECT_EQ(t.world.find("CoinBonusText")->getComponent<Text>()->text, "40$");
    EXPECT_EQ(t.world.find("TimeBonusText")->getComponent<Text>()->text, "70$");

    ObjectRef next = t.world.find("NextButton");
    ASSERT_TRUE(next);
    // Clicking the real button, not calling the script method, also tests that the scene file
    // connects the two.
    EXPECT_TRUE(next->getComponent<Button>()->click());
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelIndex), 3);
    EXPECT_TRUE(t.world.find("LoadingPanel")->activeInHierarchy());
    t.run(3.1);
    EXPECT_EQ(t.world.scenes().requests().back(), SceneId::GamePlay);
}

TEST(GameOverScriptContent, RealSceneRestartAndHomeButtonsWorkOnEveryPanel) {
    for (const char* outcome : {"LevelComplete", "LevelFailed", "TimeUp"}) {
        SCOPED_TRACE(outcome);
        // Created inside the loop, so no key from one outcome reaches the next.
        auto store = PrefStore::inMemory();
        PrefStore::SetString(Keys::GameOver, outcome);
        TestWorld t;
        Content::open(COACHWAY_SOURCE_DIR "/content").attach(t.world);
        t.world.scenes().load(SceneId::GameOver);
        t.step();
        const std::string panel = std::string("/Canvas/") + outcome;
        ASSERT_TRUE(t.world.find(panel)->activeInHierarchy());
        ObjectRef restart = t.world.find(panel + "/RestartButton");
        ObjectRef home = t.world.find(panel + "/HomeButton");
        ASSERT_TRUE(restart);
        ASSERT_TRUE(home);
        // Home comes first because it must leave the loading panel hidden, which could not be
        // checked after Restart has opened it. With no step between the clicks, the requested menu
        // has not yet replaced the screen and Restart can still be found.
        EXPECT_TRUE(home->getComponent<Button>()->click());
        EXPECT_EQ(t.world.scenes().requests().back(), SceneId::MainMenu);
        EXPECT_FALSE(t.world.find("/Canvas/LoadingPanel")->activeInHierarchy());
        EXPECT_TRUE(restart->getComponent<Button>()->click());
        EXPECT_TRUE(t.world.find("/Canvas/LoadingPanel")->activeInHierarchy());
        EXPECT_EQ(t.warnings(), 0);
    }
}

} // namespace
