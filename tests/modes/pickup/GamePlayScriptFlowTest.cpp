// The pick-up level manager: engine start, outcomes, pause, restart, home and the wired operations.
#include "GamePlayScriptFixture.h"

using namespace cw;
using namespace gameplaytest;

namespace {

TEST_F(GamePlayScriptTest, EngineStartLeadsToTheObjectiveAndOkReleasesTheBus) {
    open(6);
    gp().StartEngineClick();
    EXPECT_EQ(plays("engine"), 1);
    EXPECT_TRUE(find("/Bus")->getComponent<VehicleController>()->engineRunning);
    EXPECT_FALSE(shown("/StartEnginePanel/Icons/EngineOff"));
    EXPECT_TRUE(shown("/StartEnginePanel/Icons/EngineOn"));
    // The button is locked by the press, so the engine can't be started twice.
    EXPECT_FALSE(find("/StartEnginePanel/StartEngineButton")->getComponent<Button>()->interactable);
    // The two runs bracket the change at 0.8 s: the panel is still up at 0.78 s and gone at 0.82
    // s.
    t->run(0.78);
    EXPECT_TRUE(shown("/StartEnginePanel"));
    EXPECT_FALSE(shown("/Objective6"));
    t->run(0.04);
    EXPECT_FALSE(shown("/StartEnginePanel"));
    EXPECT_TRUE(shown("/Objective6"));
    // The neighbouring dialog is checked too, as an index off by one would show it.
    EXPECT_FALSE(shown("/Objective5"));

    gp().ObjectiveOkClick();
    EXPECT_FALSE(shown("/Objective6"));
    EXPECT_FALSE(busBody().isKinematic);
    EXPECT_TRUE(shown("/AllControlls"));

    // Opening the objective again undoes the release: the bus is held and the controls are hidden
    // until the next OK.
    gp().ObjectiveInfo();
    EXPECT_TRUE(shown("/Objective6"));
    EXPECT_TRUE(busBody().isKinematic);
    EXPECT_FALSE(shown("/AllControlls"));
}

TEST_F(GamePlayScriptTest, OutcomesWriteTheirKeysAndLoadTheResultFourSecondsLater) {
    struct Case {
        std::string outcome;
        int earning, time, totalBonus;
        const char* panel;
    };
    // A completion hands over the score and 20 s and leaves the bonus alone; a failure sets all
    // three numbers to 0.
    for (const Case& c : {Case{"LevelComplete", 40, 20, 77, "/Congrats"}, Case{"LevelFailed", 0, 0, 0, "/YouLose"}}) {
        SCOPED_TRACE(c.outcome);
        open(2);
        gp().ObjectiveOkClick();
        // Earning and Time start at 5, which neither outcome expects, so a key that was not
        // written would show. The bonus of 77 shows whether it was kept or cleared.
        PrefStore::SetInt(Keys::Earning, 5);
        PrefStore::SetInt(Keys::Time, 5);
        PrefStore::SetInt(Keys::TotalBonus, 77);
        GetPoints::instance->Score = 40;
        gp().callOperation(c.outcome);
        EXPECT_EQ(PrefStore::GetString(Keys::GameOver), c.outcome);
        EXPECT_EQ(PrefStore::GetInt(Keys::Earning), c.earning);
        EXPECT_EQ(PrefStore::GetInt(Keys::Time), c.time);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), c.totalBonus);
        EXPECT_TRUE(shown(c.panel));
        EXPECT_EQ(shown("/AllControlls"), c.outcome == "LevelComplete");
        // 3.9 s is just short of the four-second wait, and 0.12 s more makes 4.02 s, just past it.
        t->run(3.9);
        EXPECT_EQ(requests(SceneId::GameOver), 0);
        EXPECT_TRUE(shown(c.panel));
        t->run(0.12);
        EXPECT_EQ(requests(SceneId::GameOver), 1);
        EXPECT_EQ(shown("/YouLose"), false) << "the failed panel goes as the load starts";
        t->run(0.1);
        EXPECT_EQ(t->world.scenes().activeName(), SceneId::GameOver);
    }
}

TEST_F(GamePlayScriptTest, EachOutcomeReportStartsItsOwnLoad) {
    open(2);
    gp().LevelComplete();
    t->run(1);
    gp().LevelComplete();
    // The first report is now 4.05 s old and the second 3.05 s. One request means the first wait
    // ran to its end and was not started again by the second report.
    t->run(3.05);
    EXPECT_EQ(requests(SceneId::GameOver), 1);
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::GameOver);
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelComplete");
}

TEST_F(GamePlayScriptTest, FinishedTimedLevelKeepsItsHandedOverTime) {
    // The timers stop with the outcome: the 20 s of a completion stand, and a level
    // already won cannot time out or blow up while the result scene is on its way.
    struct Case {
        int index;
        std::string outcome;
        int time;
    };
    // Index 10 runs the level clock and index 13 the bomb. Both are set to 2 s below, so a clock
    // that was still running would reach zero well within the 4.2 s.
    for (const Case& c : {Case{10, "LevelComplete", 20}, Case{13, "LevelComplete", 20}, Case{10, "LevelFailed", 0}}) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " " + c.outcome);
        setup.totalTime = 2;
        setup.bombTime = 2;
        open(c.index);
        gp().callOperation(c.outcome);
        t->run(4.2);
        EXPECT_EQ(PrefStore::GetInt(Keys::Time), c.time);
        EXPECT_EQ(PrefStore::GetString(Keys::GameOver), c.outcome);
        EXPECT_EQ(plays("blast"), 0);
        EXPECT_EQ(t->world.scenes().activeName(), SceneId::GameOver);
    }
    // The short clocks would otherwise carry over into this last part.
    setup = LevelValues{};
    open(10);
    // With 40 s left, a clock that kept counting would have stored about 39 after the second run
    // below.
    gp().TotalTime = 40;
    gp().LevelComplete();
    t->run(1);
    EXPECT_EQ(PrefStore::GetInt(Keys::Time), 20) << "40 s left still hands over 20";
}

TEST_F(GamePlayScriptTest, PauseFreezesTheLevelAndResumeGoesOn) {
    // Index 10 is used because its level clock counts from the start, which makes the freeze
    // measurable.
    open(10);
    gp().ObjectiveOkClick();
    gp().PauseClick();
    EXPECT_FALSE(shown("/AllControlls"));
    EXPECT_TRUE(shown("/Pause"));
    EXPECT_EQ(t->world.time().timeScale, 0.0f);
    EXPECT_EQ(t->rec.audio.listenerVolume, 0.0f);
    const float left = gp().TotalTime;
    t->run(2);
    // Exact equality is right here: at time scale 0 each frame takes nothing off the clock.
    EXPECT_EQ(gp().TotalTime, left) << "the level timer runs on scaled time";

    gp().Resume();
    EXPECT_EQ(t->world.time().timeScale, 1.0f);
    EXPECT_TRUE(shown("/AllControlls"));
    EXPECT_FALSE(shown("/Pause"));
    EXPECT_EQ(t->rec.audio.listenerVolume, 1.0f);
    t->run(1);
    // The tolerance leaves room for one extra 0.02 s frame.
    EXPECT_NEAR(gp().TotalTime, left - 1, 0.03);
}

TEST_F(GamePlayScriptTest, RestartReloadsTheLevelAfterTheLoadingBar) {
    open(3);
    gp().PauseClick();
    gp().Restart();
    EXPECT_EQ(t->world.time().timeScale, 1.0f);
    EXPECT_FALSE(shown("/Pause"));
    EXPECT_TRUE(shown("/AllControlls"));
    EXPECT_TRUE(shown("/Loading"));
    EXPECT_EQ(t->rec.audio.listenerVolume, 1.0f);
    // The reload ends in a scene of the same name, so the name alone proves nothing; the load
    // count does.
    const int loadsBefore = t->world.scenes().sceneLoads();
    // The bar takes 2.5 s to fill, so it is half full after 1.25 s.
    t->run(1.25);
    float bar = find("/Loading/Slider")->getComponent<Slider>()->value();
    EXPECT_NEAR(bar, 0.5f, 0.03f);
    // The percentage is cut, not rounded: a bar at 0.498 reads "49%".
    EXPECT_EQ(find("/Loading/Percent")->getComponent<Text>()->text, std::to_string(static_cast<int>(bar * 100)) + "%");
    // Opening the level may have left a request for the same scene, so the test compares against
    // this count.
    const int gamePlayRequests = requests(SceneId::GamePlay);
    // 1.25 + 1.2 = 2.45 s, just before the bar is full; the next 0.1 s passes 2.5 s and brings the
    // request.
    t->run(1.2);
    EXPECT_EQ(requests(SceneId::GamePlay), gamePlayRequests);
    t->run(0.1);
    EXPECT_EQ(requests(SceneId::GamePlay), gamePlayRequests + 1);
    t->run(0.1);
    EXPECT_EQ(t->world.scenes().sceneLoads(), loadsBefore + 1);
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::GamePlay);
    // The reload builds the scene anew, with its loading panel hidden.
    EXPECT_FALSE(shown("/Loading")) << "a fresh level";
}

TEST_F(GamePlayScriptTest, HomeGoesStraightToTheMainMenu) {
    open(3);
    gp().PauseClick();
    gp().Home();
    EXPECT_EQ(t->world.time().timeScale, 1.0f);
    EXPECT_FALSE(shown("/Pause"));
    EXPECT_EQ(t->rec.audio.listenerVolume, 1.0f);
    // The request is made within the call itself, with no loading bar or wait, and one frame
    // completes it.
    EXPECT_EQ(t->world.scenes().requests().back(), SceneId::MainMenu);
    t->step();
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::MainMenu);
}

TEST_F(GamePlayScriptTest, HandbrakeAndVehicleCameraTargetSettings) {
    open(3);
    gp().HandBreakDown();
    EXPECT_FLOAT_EQ(busBody().drag, 5);
    EXPECT_FLOAT_EQ(busBody().angularDrag, 1);
    gp().HandBreakUp();
    // Letting go has to lower both drags again, or the bus would stay braked.
    EXPECT_FLOAT_EQ(busBody().drag, 0.05f);
    EXPECT_FLOAT_EQ(busBody().angularDrag, 0.1f);
    auto& controller = *find("/Bus")->getComponent<VehicleController>();
    gp().BrakeTorque();
    EXPECT_FLOAT_EQ(controller.brakeTorque, 0);
    gp().UseDamage();
    EXPECT_TRUE(controller.useDamage);
}

TEST_F(GamePlayScriptTest, EveryOperationReachesWhatTheSceneWires) {
    // An empty handle or an index past an array would show up as a warning line.
    for (int index = 0; index < kLevels; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        open(index);
        // The first level needs its 13 s intro behind it before the engine panel can be used.
        t->run(index == 0 ? 13.1 : 0.1);
        // The order follows a played level. Resume must come last, since PauseClick stops the
        // clock that the runs below rely on.
        for (const char* op : {"StartEngineClick", "ObjectiveInfo", "ObjectiveOkClick", "HandBreakDown", "HandBreakUp",
                               "OnPointerDown", "OnPointerUp", "switchCameraFunction", "BrakeTorque", "UseDamage",
                               "PauseClick", "Resume"})
            EXPECT_TRUE(gp().callOperation(op)) << op;
        // Three seconds let delayed work happen before the check, such as the panel change after
        // 0.8 s and the damage switch of level twelve after 2 s.
        t->run(3);
        gp().LevelComplete();
        // Stays under the four-second wait, so the level is still the active scene when its
        // warnings are read.
        t->run(1);
        EXPECT_EQ(t->warningLines(), std::vector<std::string>{});
    }
}

} // namespace
