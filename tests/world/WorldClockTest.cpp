/*
 * Checks a level's countdown clock: its starting time, its ticking, its stops and the failure at
 * 0:00. The time left lives in static members of timer, so it outlasts a world and can pass from
 * one level's clock to the next. open() picks the level and builds a world with a clock, at() runs
 * it to a given second, and clock() reads the two texts as minutes and seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/LevelSelection.h"
#include "platform/TestWorld.h"
#include "world/timer.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// The statics are reset before and after each test, so no time or flag leaks into another one.
struct WorldClockTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;

    void SetUp() override { resetStatics(); }
    void TearDown() override { resetStatics(); }
    static void resetStatics() {
        timer::timeLeft = 0;
        timer::mint = 0;
        timer::isCmplt = false;
        timer::held = false;
        LevelSelection::levelNO = 0;
    }

    void open(int level) {
        LevelSelection::levelNO = level;
        // Assigning alone would build the new world before the old one is destroyed. The clock's
        // statics are not reset here, because some tests need what the last clock left.
        t.reset();  // one world at a time
        t = std::make_unique<TestWorld>([](World& w) {
            GameObject& clock = w.create("Clock");
            auto& c = clock.addComponent<timer>();
            c.countdown = &w.create("Seconds").addComponent<Text>();
            c.mint_txt = &w.create("Minutes").addComponent<Text>();
            GameObject& fail = w.create("Fail");
            fail.setActive(false);
            c.fail_panel = fail.ref();
            GameObject& img = w.create("ClockImage");
            img.setActive(false);
            c.time_img = img.ref();
        });
    }
    std::string clock() {
        return t->world.find("/Minutes")->getComponent<Text>()->text + ":" +
               t->world.find("/Seconds")->getComponent<Text>()->text;
    }
    bool failed() { return t->world.find("/Fail")->activeSelf(); }
    // Steps until `seconds` after the clock's first frame.
    void at(double seconds, double dt = 0.02) {
        while (t->world.time().time - 0.02 < seconds - 1e-6) t->step(dt);
    }
};

// A minute gives 59 ticks, since 3:01 is followed by 2:59. The start at 3:05 therefore lasts 5 + 3
// * 59 = 182 s.
TEST_F(WorldClockTest, LevelZeroSkipsTheFullMinuteAndFailsAfter182Seconds) {
    open(0);
    EXPECT_TRUE(t->world.find("/ClockImage")->activeSelf());
    EXPECT_EQ(clock(), "3:05");
    const char* expected[] = {"3:05", "3:04", "3:03", "3:02", "3:01", "2:59", "2:58"};
    for (int s = 0; s < 7; ++s) {
        // Read half a second after each tick, so rounding in the step times cannot change the
        // result.
        at(s + 0.5);
        EXPECT_EQ(clock(), expected[s]) << "after " << s << " s";
    }
    at(63.5);
    EXPECT_EQ(clock(), "2:01");
    at(64.5);
    EXPECT_EQ(clock(), "1:59");

    at(181.9);
    EXPECT_EQ(clock(), "0:01");
    EXPECT_FALSE(failed());
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 1.0f);
    at(182.1);
    EXPECT_EQ(clock(), "0:00");
    EXPECT_TRUE(failed());
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);

    at(200);
    EXPECT_EQ(clock(), "0:00") << "the clock stays at 0:00";
    EXPECT_EQ(timer::timeLeft, 0);
    EXPECT_EQ(timer::mint, 0);
}

// The level holds the clock while the player reads a panel: it neither counts nor fails there.
TEST_F(WorldClockTest, StandsStillWhileHeldAndRunsOnAfter) {
    // Set before the clock is built, to show that its start clears the flag.
    timer::held = true;
    open(0);
    EXPECT_FALSE(timer::held) << "each clock starts free";
    at(2.5);
    EXPECT_EQ(clock(), "3:03");
    timer::held = true;
    at(300);
    EXPECT_EQ(clock(), "3:03");
    EXPECT_FALSE(failed());
    timer::held = false;
    at(301.5);
    EXPECT_EQ(clock(), "3:02");

    // The last second, read behind a panel, does not lose the level.
    timer::timeLeft = 1;
    timer::mint = 0;
    timer::held = true;
    at(400);
    EXPECT_EQ(clock(), "0:01");
    EXPECT_FALSE(failed());
    timer::held = false;
    at(401.5);
    EXPECT_EQ(clock(), "0:00");
    EXPECT_TRUE(failed());
}

TEST_F(WorldClockTest, EachLevelStartsFromItsTable) {
    const char* starts[10] = {"3:05", "7:03", "9:03", "9:03", "10:03", "10:03", "10:03", "10:03", "15:03", "20:03"};
    for (int level = 0; level < 10; ++level) {
        // Without this, a level missing from the table would show the time of the level before
        // instead of standing out.
        resetStatics();
        open(level);
        EXPECT_EQ(clock(), starts[level]) << "level " << level;
        EXPECT_FALSE(failed());
    }
}

TEST_F(WorldClockTest, LevelNineLastsTimeLeftPlusMinutesTimes59) {
    open(9);
    // 3 + 20 * 59 is 1183 s. Steps of 0.1 s need a fifth of the frames that 0.02 s would.
    at(1182.9, 0.1);
    EXPECT_EQ(clock(), "0:01");
    EXPECT_FALSE(failed());
    at(1183.2, 0.1);
    EXPECT_TRUE(failed());
}

TEST_F(WorldClockTest, LevelTenOrAboveAfterAppStartFailsInTheFirstFrame) {
    for (int level : {10, 14}) {
        // With the statics at zero and no table entry for these levels, the clock starts out
        // already run down.
        resetStatics();
        open(level);
        EXPECT_EQ(clock(), "0:00") << "level " << level;
        EXPECT_TRUE(failed());
        EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);
    }
}

TEST_F(WorldClockTest, LevelTenOrAboveKeepsWhatTheLastClockLeft) {
    open(0);
    at(10.5);
    EXPECT_EQ(clock(), "2:54");
    // No reset in between: ten ticks from 3:05 gave 2:54, and the new clock goes on from there.
    open(12);
    EXPECT_EQ(clock(), "2:54");
    at(1.5);
    EXPECT_EQ(clock(), "2:53");
    EXPECT_FALSE(failed());
}

TEST_F(WorldClockTest, CountdownNeverRunsBelowZero) {
    // With the script switched off nothing stops the sequence at 0:00.
    open(0);
    // Disabling the component leaves the ticking sequence running, so 190 s goes past the 182 s
    // the level lasts.
    t->world.find("/Clock")->getComponent<timer>()->setEnabled(false);
    at(190);
    EXPECT_EQ(timer::timeLeft, 0);
    EXPECT_EQ(timer::mint, 0);
}

TEST_F(WorldClockTest, SwitchingTheClockOffStopsItWhereItStandsForTheNextLevel) {
    open(0);
    at(2.5);
    EXPECT_EQ(clock(), "3:03");
    // Unlike disabling the component, switching off the whole object ends the ticking, so the
    // statics keep 3:03.
    t->world.find("/Clock")->setActive(false);
    at(200);
    EXPECT_EQ(timer::mint, 3);
    EXPECT_EQ(timer::timeLeft, 3);
    open(12);  // no table entry: starts where the last clock stopped
    EXPECT_EQ(clock(), "3:03");
    EXPECT_FALSE(failed());
}

TEST_F(WorldClockTest, StartClearsTheCompleteFlag) {
    timer::isCmplt = true;
    open(0);
    EXPECT_FALSE(timer::isCmplt);
}

TEST_F(WorldClockTest, PausedTimeFreezesTheClock) {
    open(0);
    t->world.time().timeScale = 0;
    t->run(10);
    EXPECT_EQ(clock(), "3:05");
}

} // namespace
