#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/pickup/CameraShake.h"
#include "modes/pickup/GamePlayScript.h"
#include "modes/pickup/GetPoints.h"
#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

constexpr int kLevels = 15;

// The level manager's scene built in code: the bus, the vehicle camera, fifteen
// level roots with start points, the panels and the head-up display parts.
struct LevelValues {
    float totalTime = 100;
    float bombTime = 100;
};

GameObject& make(World& w, const std::string& name, ObjectRef parent = {}, bool active = true) {
    GameObject& o = w.create(name, parent);
    o.setActive(active);
    return o;
}

void buildLevel(World& w, LevelValues s) {
    GameObject& bus = make(w, "Bus");
    bus.setTag("PlayerCar");
    bus.addComponent<Rigidbody>().isKinematic = true;
    auto& controller = bus.addComponent<VehicleController>();
    bus.addComponent<AudioSource>();
    auto& points = bus.addComponent<GetPoints>();
    points.BlastSound = AudioClip{"blast"};
    points.HealthImg = &make(w, "Health").addComponent<Image>();
    points.fuelRefillImg = &make(w, "Fuel").addComponent<Image>();
    points.BombBlastParticle = make(w, "BombBlastParticle", {}, false).ref();

    GameObject& rcc = make(w, "RCCCamera");
    rcc.addComponent<ChaseCamera>().playerCar = &controller;
    GameObject& cam = make(w, "Cam", make(w, "Pivot", rcc.ref()).ref());
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().setEnabled(false);
    cam.addComponent<CameraShake>().setEnabled(false);

    GameObject& m = make(w, "Manager");
    m.addComponent<AudioSource>();
    auto& gp = m.addComponent<GamePlayScript>();
    gp.Vehicles = Array<ObjectRef>{make(w, "Spare", {}, false).ref(), bus.ref()};
    for (int k = 0; k < kLevels; ++k) {
        GameObject& root = make(w, "Level" + std::to_string(k), {}, false);
        root.setPosition({100.0f * static_cast<float>(k), 0, 0});
        GameObject& start = make(w, "Start", root.ref());
        start.setLocalPosition({1, 0, 2});
        start.setLocalEulerAngles({0, 90, 0});
        Levels rec;
        rec.PlayerStartPoint = start.ref();
        gp.Level.push_back(rec);
        gp.ObjectiveDialogs.push_back(make(w, "Objective" + std::to_string(k), {}, false).ref());
    }
    gp.AllControlls = make(w, "AllControlls").ref();
    gp.youlos = make(w, "YouLose", {}, false).ref();
    gp.congrats = make(w, "Congrats", {}, false).ref();
    gp.pauseDialog = make(w, "Pause", {}, false).ref();
    gp.StartAnimCam = make(w, "StartAnimCam").ref();
    gp.RCCCamera = rcc.ref();
    GameObject& panel = make(w, "StartEnginePanel", {}, false);
    GameObject& icons = make(w, "Icons", panel.ref());
    make(w, "EngineOff", icons.ref());
    make(w, "EngineOn", icons.ref(), false);
    gp.StartEnginePanel = panel.ref();
    gp.StartEngineBtn = &make(w, "StartEngineButton", panel.ref()).addComponent<Button>();
    gp.StartEngineSound = AudioClip{"engine"};
    gp.HornSound = &make(w, "Horn").addComponent<AudioSource>();
    gp.BusHorn = Array<AudioClip>{AudioClip{"horn0"}, AudioClip{"horn1"}, AudioClip{"horn2"}};
    GameObject& loading = make(w, "Loading", {}, false);
    gp.LoadingPanel = loading.ref();
    gp.LoadingSlider = &make(w, "Slider", loading.ref()).addComponent<Slider>();
    gp.LoadingTxt = &make(w, "Percent", loading.ref()).addComponent<Text>();
    gp.TotalTime = s.totalTime;
    gp.BombBlastTime = s.bombTime;
    gp.timeRemaning = &make(w, "TimeText").addComponent<Text>();
    gp.Timebar = make(w, "Timebar", {}, false).ref();
    gp.FuelBar = make(w, "FuelBar", {}, false).ref();
    gp.HealthBar = make(w, "HealthBar", {}, false).ref();
    gp.ScoreBar = make(w, "ScoreBar", {}, false).ref();
    gp.ScoreTxt = &make(w, "ScoreText").addComponent<Text>();
    gp.GiftCountTxt = &make(w, "GiftText").addComponent<Text>();
}

struct GamePlayScriptTest : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;
    LevelValues setup;

    void open(int levelIndex) {
        PrefStore::SetInt(Keys::LevelIndex, levelIndex);
        PrefStore::SetInt(Keys::Vehicle, 1);
        t = std::make_unique<TestWorld>();
        for (const char* other : {SceneId::GameOver, SceneId::MainMenu})
            t->world.scenes().registerScene(other, [](World& w) { w.create("Other"); });
        t->world.scenes().registerScene(SceneId::GamePlay, [s = setup](World& w) { buildLevel(w, s); });
        t->world.scenes().load(SceneId::GamePlay);
        t->step();
    }
    GamePlayScript& gp() { return *GamePlayScript::instance; }
    ObjectRef find(const std::string& path) { return t->world.find(path); }
    bool shown(const std::string& path) { return find(path)->activeSelf(); }
    Rigidbody& busBody() { return *find("/Bus")->getComponent<Rigidbody>(); }
    ChaseCamera& chase() { return *find("/RCCCamera")->getComponent<ChaseCamera>(); }
    int requests(const std::string& scene) {
        int n = 0;
        for (auto& r : t->world.scenes().requests()) n += r == scene ? 1 : 0;
        return n;
    }
    int plays(const std::string& clip) {
        int n = 0;
        for (auto& p : t->rec.audio.plays) n += p.clip == clip ? 1 : 0;
        return n;
    }
    // Steps 0.02 s frames until `done` holds; the scaled seconds that took (-1: never within `limit`).
    double secondsUntil(const std::function<bool()>& done, double limit = 30) {
        double start = t->world.time().time;
        while (!done()) {
            if (t->world.time().time - start > limit) return -1;
            t->step();
        }
        return t->world.time().time - start;
    }
};

TEST_F(GamePlayScriptTest, SetUpPlacesTheChosenBusAtTheLevelStart) {
    PrefStore::SetInt(Keys::LevelUnlocked, 6);
    open(4);
    EXPECT_EQ(GamePlayScript::instance.get(), find("/Manager")->getComponent<GamePlayScript>().get());
    EXPECT_EQ(gp().LevelIndex, 4);
    EXPECT_EQ(gp().UnlockIndex, 6);
    EXPECT_EQ(gp().ActiveVehicle, find("/Bus")) << "\"Vehicle\" = 1 picks the second bus";
    EXPECT_EQ(gp().Player, find("/Bus"));
    Vec3 at = find("/Bus")->position();
    EXPECT_NEAR(at.x, 401, 1e-3);
    EXPECT_NEAR(at.z, 2, 1e-3);
    EXPECT_NEAR(find("/Bus")->eulerAngles().y, 90, 1e-2);
    EXPECT_TRUE(find("/Bus")->activeSelf());
    EXPECT_TRUE(shown("/Level4"));
    EXPECT_FALSE(shown("/Level3"));
    EXPECT_FALSE(shown("/AllControlls"));
    EXPECT_EQ(t->rec.app.sleepTimeout, -1);
    EXPECT_EQ(t->rec.app.targetFrameRate, 0);
}

TEST_F(GamePlayScriptTest, IntroCameraRunsThirteenSecondsOnTheFirstLevelOnly) {
    struct Case {
        int index;
        double wait;
    };
    for (const Case& c : {Case{0, 13}, Case{5, 0}, Case{14, 0}}) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        open(c.index);
        if (c.wait > 0) {
            t->run(c.wait - 0.1);
            EXPECT_FALSE(shown("/StartEnginePanel"));
            EXPECT_TRUE(shown("/StartAnimCam"));
            EXPECT_FALSE(find("/RCCCamera/Pivot/Cam")->getComponent<Camera>()->enabled());
            t->run(0.12);
        }
        EXPECT_TRUE(shown("/StartEnginePanel"));
        EXPECT_FALSE(shown("/StartAnimCam"));
        EXPECT_TRUE(find("/RCCCamera/Pivot/Cam")->getComponent<Camera>()->enabled());
    }
}

TEST_F(GamePlayScriptTest, EachLevelSwitchesOnItsOwnDisplayParts) {
    struct Case {
        int index;
        bool score, fuel, health, timer;
        bool isStart, isTimeBomb;
    };
    const Case cases[] = {
        {0, true, false, false, false, false, false},  {1, true, false, false, false, false, false},
        {2, true, false, false, false, false, false},  {3, false, true, false, false, false, false},
        {4, true, false, false, false, false, false},  {5, false, false, false, false, false, false},
        {6, true, false, false, false, false, false},  {7, false, false, false, false, false, false},
        {8, true, false, false, false, false, false},  {9, true, false, false, false, false, false},
        {10, true, false, false, true, true, false},   {11, false, false, false, false, false, false},
        {12, false, false, true, false, false, false}, {13, true, false, false, true, false, true},
        {14, true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        open(c.index);
        EXPECT_TRUE(t->logged("This is level " + std::to_string(c.index + 1)));
        EXPECT_EQ(t->rec.log.count("This is level " + std::to_string(c.index + 1)), 1);
        EXPECT_EQ(gp().isScoreMode, c.score);
        EXPECT_EQ(shown("/ScoreBar"), c.score);
        EXPECT_EQ(gp().useFuelConsumption, c.fuel);
        EXPECT_EQ(shown("/FuelBar"), c.fuel);
        EXPECT_EQ(shown("/HealthBar"), c.health);
        EXPECT_EQ(shown("/Timebar"), c.timer);
        EXPECT_EQ(gp().isStart, c.isStart);
        EXPECT_EQ(gp().isTimeBomb, c.isTimeBomb);
        EXPECT_EQ(gp().isInvoking("UseDamage"), c.index == 11);
    }
}

TEST_F(GamePlayScriptTest, UnknownLevelNumberSetsNothingUp) {
    open(5);
    gp().CheckLevels(15);
    gp().CheckLevels(-1);
    EXPECT_FALSE(t->logged("This is level 16"));
    EXPECT_FALSE(t->logged("This is level 0"));
    EXPECT_FALSE(gp().isScoreMode);
    EXPECT_FALSE(shown("/ScoreBar"));
}

TEST_F(GamePlayScriptTest, DamageModelComesOnTwoSecondsIntoLevelTwelve) {
    open(11);
    auto& controller = *find("/Bus")->getComponent<VehicleController>();
    t->run(1.9);
    EXPECT_FALSE(controller.useDamage);
    t->run(0.2);
    EXPECT_TRUE(controller.useDamage);
}

TEST_F(GamePlayScriptTest, ScoreTextsFollowTheBusScoreInScoreMode) {
    for (int index : {0, 5}) {
        open(index);
        GetPoints::instance->Score = 30;
        t->step();
        const std::string want = index == 0 ? "30" : "";
        EXPECT_EQ(find("/ScoreText")->getComponent<Text>()->text, want);
        EXPECT_EQ(find("/GiftText")->getComponent<Text>()->text, want);
    }
}

TEST_F(GamePlayScriptTest, LevelTimerShowsSecondsThenMinutes) {
    struct Case {
        float remaining;
        const char* text;
        int saved;
    };
    for (const Case& c : {Case{61.5f, "1:01", 61}, Case{59.9f, "59Sec", 59}, Case{0.4f, "0Sec", 0},
                          Case{65.0f, "1:05", 65}, Case{45.2f, "45Sec", 45}, Case{600.5f, "10:00", 600},
                          Case{60.0f, "1:00", 60}}) {
        SCOPED_TRACE(c.text);
        open(10);
        gp().TotalTime = c.remaining + 0.02f;
        t->step(0.02);
        EXPECT_NEAR(gp().TotalTime, c.remaining, 1e-4);
        EXPECT_EQ(find("/TimeText")->getComponent<Text>()->text, c.text);
        EXPECT_EQ(PrefStore::GetInt(Keys::Time), c.saved);
    }
}

TEST_F(GamePlayScriptTest, TimeUpWritesZeroesAndLoadsTheResultAtOnce) {
    setup.totalTime = 0.03f;
    open(10);
    PrefStore::SetInt(Keys::Earning, 50);
    PrefStore::SetInt(Keys::TotalBonus, 70);
    EXPECT_NEAR(gp().TotalTime, 0.01f, 1e-4);  // the first frame already counted
    t->step();
    EXPECT_LT(gp().TotalTime, 0);
    EXPECT_EQ(requests(SceneId::GameOver), 0);
    EXPECT_EQ(find("/TimeText")->getComponent<Text>()->text, "0Sec");
    t->step();
    EXPECT_EQ(requests(SceneId::GameOver), 1);
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "TimeUp");
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::Time), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 0);
    EXPECT_FALSE(shown("/YouLose"));
    t->step();
    t->step();
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::GameOver);
}

TEST_F(GamePlayScriptTest, TimeBombGoesOffHalfASecondAfterZeroAndFailsTheLevelLater) {
    setup.bombTime = 1.0f;
    open(13);
    EXPECT_EQ(find("/TimeText")->getComponent<Text>()->text, "0Sec");
    double toZero = secondsUntil([&] { return gp().BombBlastTime < 0; });
    EXPECT_NEAR(toZero, 1.0, 0.03);
    double toBlast = secondsUntil([&] { return find("/BombBlastParticle")->activeSelf(); });
    EXPECT_NEAR(toBlast, 0.52, 0.021) << "scheduled the frame after the timer passed 0";
    EXPECT_FALSE(gp().isTimeBomb);
    EXPECT_EQ(plays("blast"), 1);
    EXPECT_TRUE(find("/RCCCamera/Pivot/Cam")->getComponent<CameraShake>()->enabled());
    EXPECT_TRUE(busBody().isKinematic);
    EXPECT_FALSE(shown("/YouLose"));
    double toFail = secondsUntil([&] { return shown("/YouLose"); });
    EXPECT_NEAR(toFail, 3.6, 0.021);
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelFailed");
    t->run(3.9);
    EXPECT_NE(t->world.scenes().activeName(), SceneId::GameOver);
    t->run(0.2);
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::GameOver);
    EXPECT_EQ(plays("blast"), 1);
}

TEST_F(GamePlayScriptTest, BombGoesOffOnceThoughScheduledEveryFrame) {
    setup.bombTime = 0.05f;
    open(13);
    t->run(2);
    EXPECT_EQ(plays("blast"), 1);
    gp().BombBlast();
    EXPECT_EQ(plays("blast"), 1) << "nothing once the bomb has gone off";
}

TEST_F(GamePlayScriptTest, CameraButtonCyclesPresetsTwoThreeOne) {
    open(3);
    EXPECT_FLOAT_EQ(chase().TPSDistance, 11.6f);
    EXPECT_FLOAT_EQ(chase().TPSHeight, 3.8f);
    EXPECT_TRUE(chase().TPSAutoReverse);
    EXPECT_EQ(gp().cameraPosition, 2);
    EXPECT_EQ(gp().CameraTarget, find("/RCCCamera"));
    chase().TPSOffset = Vec3{1, 2, 3};

    gp().switchCameraFunction();
    EXPECT_FLOAT_EQ(chase().TPSDistance, -4.78f);
    EXPECT_FLOAT_EQ(chase().TPSHeight, 0);
    EXPECT_EQ(chase().TPSOffset, (Vec3{1, 2, 90}));
    EXPECT_FALSE(chase().TPSAutoReverse);
    EXPECT_EQ(gp().cameraPosition, 3);

    gp().switchCameraFunction();
    EXPECT_FLOAT_EQ(chase().TPSDistance, 11.1f);
    EXPECT_FLOAT_EQ(chase().TPSHeight, 3.1f);
    EXPECT_EQ(chase().TPSOffset, (Vec3{0, 0, 0}));
    EXPECT_TRUE(chase().TPSAutoReverse);
    EXPECT_EQ(gp().cameraPosition, 1);

    gp().switchCameraFunction();
    EXPECT_FLOAT_EQ(chase().TPSDistance, 11.6f);
    EXPECT_FLOAT_EQ(chase().TPSHeight, 3.8f);
    EXPECT_EQ(gp().cameraPosition, 2);

    gp().cameraPosition = 7;
    chase().TPSDistance = 5;
    gp().switchCameraFunction();
    EXPECT_FLOAT_EQ(chase().TPSDistance, 5);
    EXPECT_EQ(gp().cameraPosition, 7);
}

TEST_F(GamePlayScriptTest, ControlButtonsPickTheSteeringScheme) {
    open(2);
    struct Case {
        int conter;
        ControlScheme before, after;
    };
    for (const Case& c : {Case{0, ControlScheme::Buttons, ControlScheme::Wheel},
                          Case{1, ControlScheme::Wheel, ControlScheme::Buttons},
                          Case{2, ControlScheme::Buttons, ControlScheme::Tilt},
                          Case{3, ControlScheme::Tilt, ControlScheme::Tilt},
                          Case{3, ControlScheme::Wheel, ControlScheme::Wheel},
                          Case{-1, ControlScheme::Buttons, ControlScheme::Buttons}}) {
        SCOPED_TRACE("SWitchCtrl(" + std::to_string(c.conter) + ")");
        VehicleSettings::controlScheme = c.before;
        gp().SWitchCtrl(c.conter);
        EXPECT_EQ(VehicleSettings::controlScheme, c.after);
    }
    VehicleSettings::controlScheme = ControlScheme::Buttons;
}

TEST_F(GamePlayScriptTest, HornRedrawsOnceWhenTheSameClipComesUp) {
    // Predict the seeded draws, then pick the horn played last so the first draw repeats it or not.
    struct Case {
        bool firstRepeats;
        bool secondRepeats;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string("first repeats ") + (c.firstRepeats ? "yes" : "no") + ", second " +
                     (c.secondRepeats ? "yes" : "no"));
        open(2);
        uint64_t seed = 1;
        int first = 0, second = 0, third = 0;
        for (;; ++seed) {
            RandomService probe(seed);
            first = probe.range(0, 3);
            second = probe.range(0, 3);
            third = probe.range(0, 3);
            if (!c.firstRepeats || (second == first) == c.secondRepeats) break;
        }
        t->rec.random.seed(seed);
        gp().lastNumber = c.firstRepeats ? first : (first + 1) % 3;
        gp().OnPointerDown();
        const int want = c.firstRepeats ? second : first;
        EXPECT_EQ(gp().randomNumber, want);
        EXPECT_EQ(gp().lastNumber, want);
        auto& horn = *find("/Horn")->getComponent<AudioSource>();
        EXPECT_EQ(horn.clip.name, "horn" + std::to_string(want));
        EXPECT_TRUE(horn.isPlaying());
        // Draws used: the next one is the second draw or the third.
        EXPECT_EQ(t->rec.random.range(0, 3), c.firstRepeats ? third : second);
        gp().OnPointerUp();
        EXPECT_FALSE(horn.isPlaying());
    }
}

TEST_F(GamePlayScriptTest, EngineStartLeadsToTheObjectiveAndOkReleasesTheBus) {
    open(6);
    gp().StartEngineClick();
    EXPECT_EQ(plays("engine"), 1);
    EXPECT_TRUE(find("/Bus")->getComponent<VehicleController>()->engineRunning);
    EXPECT_FALSE(shown("/StartEnginePanel/Icons/EngineOff"));
    EXPECT_TRUE(shown("/StartEnginePanel/Icons/EngineOn"));
    EXPECT_FALSE(find("/StartEnginePanel/StartEngineButton")->getComponent<Button>()->interactable);
    t->run(0.78);
    EXPECT_TRUE(shown("/StartEnginePanel"));
    EXPECT_FALSE(shown("/Objective6"));
    t->run(0.04);
    EXPECT_FALSE(shown("/StartEnginePanel"));
    EXPECT_TRUE(shown("/Objective6"));
    EXPECT_FALSE(shown("/Objective5"));

    gp().ObjectiveOkClick();
    EXPECT_FALSE(shown("/Objective6"));
    EXPECT_FALSE(busBody().isKinematic);
    EXPECT_TRUE(shown("/AllControlls"));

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
    for (const Case& c : {Case{"LevelComplete", 40, 20, 77, "/Congrats"}, Case{"LevelFailed", 0, 0, 0, "/YouLose"}}) {
        SCOPED_TRACE(c.outcome);
        open(2);
        gp().ObjectiveOkClick();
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
    setup = LevelValues{};
    open(10);
    gp().TotalTime = 40;
    gp().LevelComplete();
    t->run(1);
    EXPECT_EQ(PrefStore::GetInt(Keys::Time), 20) << "40 s left still hands over 20";
}

TEST_F(GamePlayScriptTest, PauseFreezesTheLevelAndResumeGoesOn) {
    open(10);
    gp().ObjectiveOkClick();
    gp().PauseClick();
    EXPECT_FALSE(shown("/AllControlls"));
    EXPECT_TRUE(shown("/Pause"));
    EXPECT_EQ(t->world.time().timeScale, 0.0f);
    EXPECT_EQ(t->rec.audio.listenerVolume, 0.0f);
    const float left = gp().TotalTime;
    t->run(2);
    EXPECT_EQ(gp().TotalTime, left) << "the level timer runs on scaled time";

    gp().Resume();
    EXPECT_EQ(t->world.time().timeScale, 1.0f);
    EXPECT_TRUE(shown("/AllControlls"));
    EXPECT_FALSE(shown("/Pause"));
    EXPECT_EQ(t->rec.audio.listenerVolume, 1.0f);
    t->run(1);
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
    const int loadsBefore = t->world.scenes().sceneLoads();
    t->run(1.25);
    float bar = find("/Loading/Slider")->getComponent<Slider>()->value();
    EXPECT_NEAR(bar, 0.5f, 0.03f);
    EXPECT_EQ(find("/Loading/Percent")->getComponent<Text>()->text, std::to_string(static_cast<int>(bar * 100)) + "%");
    const int gamePlayRequests = requests(SceneId::GamePlay);
    t->run(1.2);
    EXPECT_EQ(requests(SceneId::GamePlay), gamePlayRequests);
    t->run(0.1);
    EXPECT_EQ(requests(SceneId::GamePlay), gamePlayRequests + 1);
    t->run(0.1);
    EXPECT_EQ(t->world.scenes().sceneLoads(), loadsBefore + 1);
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::GamePlay);
    EXPECT_FALSE(shown("/Loading")) << "a fresh level";
}

TEST_F(GamePlayScriptTest, HomeGoesStraightToTheMainMenu) {
    open(3);
    gp().PauseClick();
    gp().Home();
    EXPECT_EQ(t->world.time().timeScale, 1.0f);
    EXPECT_FALSE(shown("/Pause"));
    EXPECT_EQ(t->rec.audio.listenerVolume, 1.0f);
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
        t->run(index == 0 ? 13.1 : 0.1);
        for (const char* op : {"StartEngineClick", "ObjectiveInfo", "ObjectiveOkClick", "HandBreakDown", "HandBreakUp",
                               "OnPointerDown", "OnPointerUp", "switchCameraFunction", "BrakeTorque", "UseDamage",
                               "PauseClick", "Resume"})
            EXPECT_TRUE(gp().callOperation(op)) << op;
        t->run(3);
        gp().LevelComplete();
        t->run(1);
        EXPECT_EQ(t->warningLines(), std::vector<std::string>{});
    }
}

} // namespace
