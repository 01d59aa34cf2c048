// The pick-up level manager: set-up, level parts, clocks, cameras, controls and horn.
#include "GamePlayScriptFixture.h"

using namespace cw;
using namespace gameplaytest;

namespace {

// The unlocked level is saved before open(4), because UnlockIndex is expected to hold it as soon
// as set-up ends. The level opened and the level unlocked differ, 4 against 6, so a mix-up of the
// two would show.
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

// Index 0 is the only row with a wait. The other rows skip the timed block, so the engine panel
// and the vehicle camera must be on as soon as open() returns.
TEST_F(GamePlayScriptTest, IntroCameraRunsThirteenSecondsOnTheFirstLevelOnly) {
    struct Case {
        int index;
        double wait;
    };
    for (const Case& c : {Case{0, 13}, Case{5, 0}, Case{14, 0}}) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        open(c.index);
        if (c.wait > 0) {
            // The checks fall at 12.9 s and then at 13.02 s, which pins the camera change to the
            // 13 second mark from both sides.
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
    // Columns follow the struct: index, then the four bars, then the two clock flags. Row 10 reads
    // as score bar and time bar with isStart, while row 13 shows the same two bars with
    // isTimeBomb. Rows 5, 7 and 11 show no bar at all.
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
        // The logged number is the index plus one, so index 10 logs level 11. A count of exactly 1
        // also rules out set-up running twice for one opening.
        EXPECT_EQ(t->rec.log.count("This is level " + std::to_string(c.index + 1)), 1);
        EXPECT_EQ(gp().isScoreMode, c.score);
        EXPECT_EQ(shown("/ScoreBar"), c.score);
        EXPECT_EQ(gp().useFuelConsumption, c.fuel);
        EXPECT_EQ(shown("/FuelBar"), c.fuel);
        EXPECT_EQ(shown("/HealthBar"), c.health);
        EXPECT_EQ(shown("/Timebar"), c.timer);
        EXPECT_EQ(gp().isStart, c.isStart);
        EXPECT_EQ(gp().isTimeBomb, c.isTimeBomb);
        // Right after opening, the damage call is still waiting, and index 11 is the one level
        // that schedules it.
        EXPECT_EQ(gp().isInvoking("UseDamage"), c.index == 11);
    }
}

// Index 5 is opened first because it switches on no bar, so any score mode seen afterwards could
// come just from the two calls. They sit one past each end of the valid range, 15 above 14 and -1
// below 0.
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
    // The flag is read at 1.9 s and again at 2.1 s, so the delay can be neither shorter nor longer
    // than about two seconds.
    t->run(1.9);
    EXPECT_FALSE(controller.useDamage);
    t->run(0.2);
    EXPECT_TRUE(controller.useDamage);
}

TEST_F(GamePlayScriptTest, ScoreTextsFollowTheBusScoreInScoreMode) {
    // Index 0 is a score level and index 5 is not. The same score of 30 must therefore reach both
    // texts in the first case and leave both empty in the second.
    for (int index : {0, 5}) {
        open(index);
        // The score is set after open(), on the instance that belongs to the new level, and the
        // following step gives the manager a frame to copy it into the texts.
        GetPoints::instance->Score = 30;
        t->step();
        const std::string want = index == 0 ? "30" : "";
        EXPECT_EQ(find("/ScoreText")->getComponent<Text>()->text, want);
        EXPECT_EQ(find("/GiftText")->getComponent<Text>()->text, want);
    }
}

// Fractions are dropped, not rounded: 59.9 shows 59Sec and saves 59. From 60 on the text changes
// to minutes and two-digit seconds, so 65.0 gives 65 whole seconds, shown as 1:05.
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
        // The coming frame takes 0.02 s off the timer, so that much is added first. For 61.5 the
        // timer starts at 61.52 and the text is drawn from 61.5.
        gp().TotalTime = c.remaining + 0.02f;
        t->step(0.02);
        EXPECT_NEAR(gp().TotalTime, c.remaining, 1e-4);
        EXPECT_EQ(find("/TimeText")->getComponent<Text>()->text, c.text);
        EXPECT_EQ(PrefStore::GetInt(Keys::Time), c.saved);
    }
}

// The objective panel holds the bus and hides the controls: neither timer runs while it is up.
TEST_F(GamePlayScriptTest, TimersStandStillWhileTheObjectiveIsRead) {
    for (int level : {10, 13}) {
        SCOPED_TRACE(level);
        open(level);
        // A reference lets one set of checks serve both clocks: index 10 runs on TotalTime and
        // index 13 on BombBlastTime. It is taken after open(), so it points into the manager of
        // the level under test.
        float& clock = level == 10 ? gp().TotalTime : gp().BombBlastTime;
        clock = 5;
        gp().StartEngine();
        EXPECT_TRUE(find("/Objective" + std::to_string(level))->activeSelf());
        // Thirty seconds is six times what the clock has left, so a clock that kept running would
        // have ended the level long before the check.
        t->run(30);
        EXPECT_FLOAT_EQ(clock, 5) << "no time lost reading";
        EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "");
        gp().ObjectiveOkClick();
        // Once the panel is closed the same clock must start again, from 5 down to about 4 in one
        // second. The tolerance leaves room for a frame more or less.
        t->run(1);
        EXPECT_NEAR(clock, 4, 0.03);
    }
}

TEST_F(GamePlayScriptTest, TimeUpWritesZeroesAndLoadsTheResultAtOnce) {
    // The limit must be set before open(), whose own frame already uses 0.02 s of it. That leaves
    // 0.01 s, so the next step takes the timer below zero.
    setup.totalTime = 0.03f;
    open(10);
    // Both values start above zero, so the zeroes read later must have been written when time ran
    // out.
    PrefStore::SetInt(Keys::Earning, 50);
    PrefStore::SetInt(Keys::TotalBonus, 70);
    EXPECT_NEAR(gp().TotalTime, 0.01f, 1e-4);  // the first frame already counted
    t->step();
    EXPECT_LT(gp().TotalTime, 0);
    // Crossing zero and ending the level are two separate frames. The first only draws 0Sec, and
    // the second finds the negative timer and asks for the result scene.
    EXPECT_EQ(requests(SceneId::GameOver), 0);
    EXPECT_EQ(find("/TimeText")->getComponent<Text>()->text, "0Sec");
    t->step();
    EXPECT_EQ(requests(SceneId::GameOver), 1);
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "TimeUp");
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::Time), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 0);
    EXPECT_FALSE(shown("/YouLose"));
    // A requested scene does not become active at once, so two more steps pass before its name is
    // checked.
    t->step();
    t->step();
    EXPECT_EQ(t->world.scenes().activeName(), SceneId::GameOver);
}

// The whole chain is timed link by link: 1 s to zero, 0.52 s to the blast, 3.6 s to the lose panel
// and about 4 s more to the result scene. Each wait starts where the one before it ended, so an
// early error does not hide in a later sum.
TEST_F(GamePlayScriptTest, TimeBombGoesOffHalfASecondAfterZeroAndFailsTheLevelLater) {
    setup.bombTime = 1.0f;
    open(13);
    EXPECT_EQ(find("/TimeText")->getComponent<Text>()->text, "0Sec");
    double toZero = secondsUntil([&] { return gp().BombBlastTime < 0; });
    EXPECT_NEAR(toZero, 1.0, 0.03);
    double toBlast = secondsUntil([&] { return find("/BombBlastParticle")->activeSelf(); });
    // The 0.52 s is the half-second delay plus one frame of 0.02 s, since the blast is scheduled
    // in the frame after the timer goes negative.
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

// A fuse of 0.05 s runs out in a few frames and leaves many more before the blast half a second
// later. Two seconds is long enough for the calls scheduled in those frames to come due, yet just
// one sound may be heard.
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
    // cameraPosition holds the preset that the next press will apply, not the one in view. It
    // starts at 2 while the view already has the values of preset 1, which return on the third
    // press.
    EXPECT_EQ(gp().cameraPosition, 2);
    EXPECT_EQ(gp().CameraTarget, find("/RCCCamera"));
    // An odd offset shows what each preset touches: preset 2 keeps x and y and changes z from 3 to
    // 90, while preset 3 clears all three.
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

    // A position outside 1 to 3 matches no preset. The press must then leave both the distance and
    // the position alone, so the camera does not jump.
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
    // The first three rows start from a different scheme than they end with, so a call that did
    // nothing would fail them. The rows for 3 and -1 must keep whatever scheme was there before.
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
    // The scheme is shared state that outlives this test, so it is put back for the tests that run
    // later.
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
            // Without a wanted repeat, seed 1 is taken at once. Otherwise seeds are tried until
            // the second draw equals the first, or differs from it, as the row asks.
            if (!c.firstRepeats || (second == first) == c.secondRepeats) break;
        }
        // Seeding comes after open(), so draws made during set-up cannot shift the sequence that
        // was predicted.
        t->rec.random.seed(seed);
        // To avoid a repeat, lastNumber is moved to the next clip: a first draw of 2 gives (2 + 1)
        // % 3 = 0.
        gp().lastNumber = c.firstRepeats ? first : (first + 1) % 3;
        gp().OnPointerDown();
        // After one repeat the second draw is final, even when it is the same clip again. In the
        // last row lastNumber, first and second are all equal, and that clip still plays.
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

} // namespace
