// The runner in-process, against the probe fixture and a test script, so timing,
// bindings, input and services can be observed.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "PlayText.h"
#include "RunnerSupport.h"
#include "app/HeadlessRunner.h"
#include "platform/Components.h"
#include "platform/Script.h"
#include "state/PrefStore.h"

using namespace cw;
using namespace cw::app;
using namespace cwtest;

// Plays replays against a probe script whose prints and fields expose what the runner did. Replay
// lines reach the script through the names registered in describe, and the script answers through
// the log, its counter, its throttle copy or the services it calls. RunnerPlay plays a text on the
// probe fixture and gets back an exit code, a trace and a list of failures. Two tables hold
// replays that must pass and replays that must fail in a given order, while the single tests look
// at trace times, seeds and the store.
class RunnerProbe : public Script {
public:
    // Shared by all instances and kept between tests in the process, so the fixture has to reset
    // it.
    static int level;
    // Must be bound before Add runs, since Add uses it without a check.
    Ref<Text> label;
    int counter = 0;
    float throttleSeen = 0;

    // Runs in the first frame, at 0.02, so the delayed Tick falls due at 1.02. The roll gives the
    // seed test a printed value to compare.
    void start() override {
        print("probe started");
        print("roll " + std::to_string(random().range(0, 1000000)));
        invoke("Tick", 1.0f);
    }
    // Each print depends on input that should last one frame, so the number of log lines shows for
    // how many frames the runner kept it. The throttle is copied here, so a replay that reads the
    // field sees the value of the last update, and must wait a frame after drive.
    void update() override {
        if (input().backKeyDown()) print("back");
        if (input().touchCount() > 0 && input().touch(0).phase == TouchPhase::Began) print("touch began");
        if (input().touchCount() > 0 && input().touch(0).phase == TouchPhase::Ended) print("touch ended");
        throttleSeen = input().throttle;
    }
    void onTriggerEnter(ObjectRef other) override { print("enter " + other->name()); }
    void Tick() { print("tick"); }
    void Say(std::string s) { print(s); }
    void Add(int n) {
        counter += n;
        label->text = std::to_string(counter);
    }
    // The argument arrives as an object already looked up from the path in the replay, so an
    // unknown path fails before this runs.
    void Hide(ObjectRef o) { o->setActive(false); }
    // The gate is in the script: with ram_ok false the ad service gets no request, which is what
    // "expect no-ad" checks.
    void ShowAd() {
        if (ads().ram_ok) ads().showInterstitial();
    }
    void Track(std::string e) { analytics().logEvent(e); }
    void Load(std::string scene) { scenes().load(scene); }
    void Save(int cash) { PrefStore::SetInt("Cash", cash); }
    void ReportLevel() { print("level " + std::to_string(level)); }
    // The text brings its own "warning: " prefix, and the trace must still show that prefix once.
    void Warn() { log().warn("warning: probe warned"); }
    // The argument is taken by value so that it lives in the coroutine's frame across the wait.
    Routine Later(float s) {
        co_await waitSeconds(s);
        print("later");
    }
    // These strings are the names a replay uses; an operation missing here cannot be called from
    // one. Later is added as a routine because it is run by start-sequence.
    static void describe(ClassBuilder<RunnerProbe>& c) {
        c.field("label", &RunnerProbe::label).field("counter", &RunnerProbe::counter)
            .field("throttleSeen", &RunnerProbe::throttleSeen)
            .op("Tick", &RunnerProbe::Tick).op("Say", &RunnerProbe::Say).op("Add", &RunnerProbe::Add)
            .op("Hide", &RunnerProbe::Hide).op("ShowAd", &RunnerProbe::ShowAd).op("Track", &RunnerProbe::Track)
            .op("Load", &RunnerProbe::Load).op("Save", &RunnerProbe::Save).op("ReportLevel", &RunnerProbe::ReportLevel)
            .op("Warn", &RunnerProbe::Warn).routine("Later", &RunnerProbe::Later)
            .staticField("level", &RunnerProbe::level);
    }
};
int RunnerProbe::level = 0;
CW_REGISTER(RunnerProbe);

namespace {

struct RunnerPlay : TextPlayTest {
    RunnerPlay() : TextPlayTest("probe") {}
    // Without the reset, the 7 that the statics test writes would still be there for whichever
    // test runs next.
    void SetUp() override {
        RunnerProbe::level = 0;
        TextPlayTest::SetUp();
    }
};

TEST_F(RunnerPlay, GamePrintsAreStampedWithTheFrameTheyHappenIn) {
    // start runs in the first frame; its one-second delayed call is due at 1.02.
    Played p = play("at 1\nexpect no-log \"tick\"\nwait 0.02\nexpect log \"tick\"\n");
    // Frames are 0.02 s long: the no-log check runs at 1.00, and one more frame brings the tick.
    EXPECT_EQ(p.code, 0) << p.trace;
    EXPECT_TRUE(has(p, "[ 0.020] log: probe started\n")) << p.trace;
    EXPECT_TRUE(has(p, "[ 1.020] log: tick\n")) << p.trace;
}

TEST_F(RunnerPlay, WaitUntilPassesInTheFirstFrameItHoldsAndFailsAtItsDeadline) {
    Played p = play("wait-until log \"tick\" within 2\nwait-until expect log \"never\" within 0.5\n");
    EXPECT_EQ(p.code, 1);
    EXPECT_TRUE(has(p, "[ 1.020] pass  wait-until log \"tick\" within 2")) << p.trace;
    // The second wait begins where the first one ended, at 1.02, so its half second runs out at
    // 1.52. It is reported once, at the deadline, and not for each frame that it did not hold.
    EXPECT_TRUE(has(p, "[ 1.520] FAIL  wait-until expect log \"never\" within 0.5  (probe.scn:2): not printed")) << p.trace;
    ASSERT_EQ(p.failures.size(), 1u);
    EXPECT_EQ(p.failures[0].rfind("probe.scn:2 at [ 1.520]", 0), 0u) << p.failures[0];
}

// Replays whose every expectation holds, each showing one command at work.
struct HoldingCase {
    // Becomes the end of the test's name, so it must be unique in its table and made of letters,
    // digits or underscores.
    const char* name;
    const char* text;
};

// GoogleTest finds this overload by argument type and prints the name instead of the struct's raw
// bytes.
void PrintTo(const HoldingCase& c, std::ostream* os) { *os << c.name; }

struct RunnerPlayHolds : RunnerPlay, ::testing::WithParamInterface<HoldingCase> {};

TEST_P(RunnerPlayHolds, EveryExpectation) {
    Played p = play(GetParam().text);
    EXPECT_EQ(p.code, 0) << p.trace;
}

// Two presses, by full path and by bare name, must bring the count to 4. The 0.1 s waits span five
// frames, so a key or touch that stuck would be logged more than once. Driving for 0.2 s still
// reads 0.75 after 0.1 s and 0 after 0.22 s, while drive without "for" holds for the whole second.
INSTANTIATE_TEST_SUITE_P(
    RunnerPlay, RunnerPlayHolds,
    ::testing::Values(
        HoldingCase{"PressRunsTheButtonsBindings",
                    "press /Canvas/Add\npress Add\nexpect text /Canvas/Count \"4\"\n"
                    "press /Canvas/Hello\nexpect log \"hello\"\nexpect field /Manager RunnerProbe.counter 4\n"},
        HoldingCase{"BackKeyAndTouchPhasesLastOneFrame",
                    "key back\nwait 0.1\nexpect log-count \"back\" 1\n"
                    "touch began 10 20\nwait 0.1\ntouch moved 12 20 2 0\nwait 0.1\nexpect log-count \"touch began\" 1\n"
                    "touch ended 12 20\nwait 0.1\nexpect log-count \"touch ended\" 1\n"},
        HoldingCase{"DriveForSecondsReturnsToZeroWhileTheScenarioGoesOn",
                    "drive 0.75 -0.5 for 0.2\n"
                    "wait 0.1\nexpect field /Manager RunnerProbe.throttleSeen 0.75\n"
                    "wait 0.12\nexpect field /Manager RunnerProbe.throttleSeen 0\n"
                    "drive 1 0\nwait 1\nexpect field /Manager RunnerProbe.throttleSeen 1\n"}),
    [](const ::testing::TestParamInfo<HoldingCase>& c) { return std::string(c.param.name); });

// Replays that work as their commands say and end in the failures they name, in order.
struct FailingCase {
    const char* name;
    const char* text;
    // Fragments of the expected messages in the order they occur; each is searched for in the
    // failure at the same position.
    std::vector<const char*> failures;
};

void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }

struct RunnerPlayFails : RunnerPlay, ::testing::WithParamInterface<FailingCase> {};

TEST_P(RunnerPlayFails, WithTheNamedFailures) {
    const FailingCase& c = GetParam();
    Played p = play(c.text);
    EXPECT_EQ(p.code, 1);
    // Stops the test on a count mismatch, since the loop below indexes both lists together.
    ASSERT_EQ(p.failures.size(), c.failures.size()) << p.trace;
    for (size_t i = 0; i < c.failures.size(); ++i)
        EXPECT_NE(p.failures[i].find(c.failures[i]), std::string::npos) << p.failures[i];
}

// A command that cannot act is recorded as a failure and the replay continues. In the sequence
// case, "wait 1" ends although the timescale is 0, so waits follow unscaled time while the 0.5 s
// routine stands still; it finishes only in the 0.6 s after the scale returns to 1.
INSTANTIATE_TEST_SUITE_P(
    RunnerPlay, RunnerPlayFails,
    ::testing::Values(
        FailingCase{"CallConvertsItsArgumentByTheOperationsKind",
                    "call /Manager RunnerProbe Add 5\n"
                    "call /Manager RunnerProbe Say \"two words\"\n"
                    "call /Manager RunnerProbe Hide /Canvas/Add\n"
                    "expect text /Canvas/Count \"5\"\nexpect log \"two words\"\nexpect hidden /Canvas/Add\n"
                    "call /Manager RunnerProbe Hide /Canvas/Nowhere\n"
                    "call /Canvas RunnerProbe Tick\n",
                    {"no object \"/Canvas/Nowhere\"", "/Canvas has no RunnerProbe"}},
        FailingCase{"SequencesRunOnScaledTime",
                    "start-sequence /Manager RunnerProbe Later 0.5\n"
                    "timescale 0\nwait 1\nexpect no-log \"later\"\n"
                    "timescale 1\nwait 0.6\nexpect log-count \"later\" 1\n"
                    "start-sequence /Door RunnerProbe Later 0.1\n",
                    {"/Door has no RunnerProbe"}}),
    [](const ::testing::TestParamInfo<FailingCase>& c) { return std::string(c.param.name); });

TEST_F(RunnerPlay, StaticsAreSetAndCheckedThroughReflection) {
    Played p = play(
        "set static RunnerProbe.level 7\ncall /Manager RunnerProbe ReportLevel\n"
        "expect log \"level 7\"\nexpect static RunnerProbe.level 7\nexpect static RunnerProbe.level 8\n");
    EXPECT_EQ(p.code, 1);
    ASSERT_EQ(p.failures.size(), 1u);
    EXPECT_NE(p.failures[0].find("probe.scn:5"), std::string::npos);
    // The fifth line expects 8 and is the one meant to fail, which shows that the message reports
    // the actual value.
    EXPECT_NE(p.failures[0].find("it is 7"), std::string::npos) << p.failures[0];
}

TEST_F(RunnerPlay, AdsAnalyticsAndWarningsAreRecordedAndTraced) {
    Played p = play(
        "ram_ok false\ncall /Manager RunnerProbe ShowAd\nexpect no-ad \"interstitial\"\n"
        "ram_ok true\ncall /Manager RunnerProbe ShowAd\nexpect ad \"interstitial\" 1\n"
        "call /Manager RunnerProbe Track \"Mode 1\"\nexpect analytics \"Mode 1\"\nexpect analytics \"Mode 1\" 2\n"
        "call /Manager RunnerProbe Warn\nexpect warnings 1\n");
    EXPECT_EQ(p.code, 1);
    EXPECT_TRUE(has(p, "] ad: interstitial\n")) << p.trace;
    EXPECT_TRUE(has(p, "] analytics: Mode 1\n"));
    EXPECT_TRUE(has(p, "] warning: probe warned\n"));
    // The one failure is the analytics line asking for a count of 2 when the event was logged
    // once.
    ASSERT_EQ(p.failures.size(), 1u);
    EXPECT_NE(p.failures[0].find("logged 1 time"), std::string::npos) << p.failures[0];
}

TEST_F(RunnerPlay, SceneLoadsAndFailedRequests) {
    Played p = play(
        "call /Manager RunnerProbe Load Missing\nwait 0.02\nexpect scene Probe\nexpect requested Missing\n"
        "call /Manager RunnerProbe Load Other\nexpect scene Probe\nexpect requested Other\n"
        "wait-until scene Other within 0.1\nexpect text Sign \"other\"\nexpect gone /Manager\n");
    // A load takes effect in the next frame: asked for at 0.02, Missing is tried at 0.04, and
    // Other, asked for at 0.04, arrives at 0.06. That is why the scene is still Probe right after
    // the second call. A failed load leaves the current scene in place but is still remembered as
    // requested.
    EXPECT_EQ(p.code, 0) << p.trace;
    EXPECT_TRUE(has(p, "[ 0.040] scene: Missing\n[ 0.040] error: ")) << p.trace;
    EXPECT_TRUE(has(p, "[ 0.060] scene: Other\n")) << p.trace;
}

TEST_F(RunnerPlay, ContactsReachScriptsAndAreRemembered) {
    Played p = play(
        "enter /Manager /Door\nexpect log \"enter Door\"\n"
        "expect contact enter /Manager Door\nexpect contact enter Manager /Door\n"
        "expect contact exit /Manager /Door\n");
    // Names match with or without the leading slash; only the exit, which never happened, fails.
    EXPECT_EQ(p.code, 1);
    ASSERT_EQ(p.failures.size(), 1u);
    EXPECT_NE(p.failures[0].find("probe.scn:5"), std::string::npos);
}

TEST_F(RunnerPlay, TheSeedDecidesTheRandomDraws) {
    // Plays a whole run under the given seed and cuts out the text from "log: roll " to the end of
    // that line, or returns an empty string if nothing was rolled.
    auto roll = [&](std::uint64_t seed) {
        config.seed = seed;
        Played p = play("expect scene Probe\n");
        size_t at = p.trace.find("log: roll ");
        return at == std::string::npos ? std::string{} : p.trace.substr(at, p.trace.find('\n', at) - at);
    };
    std::string one = roll(1);
    // Needed before the comparisons: two runs that printed no roll would compare equal.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(roll(1), one);
    EXPECT_NE(roll(2), one);
}

TEST_F(RunnerPlay, SavedProgressIsCommittedAtTheEndOfTheFrame) {
    std::ostringstream out;
    HeadlessRunner runner(config, out);
    std::string error;
    ASSERT_TRUE(runner.start("", error)) << error;
    // The pointer is borrowed from the runner's world, so it is good only while that scene stays
    // loaded.
    RunnerProbe* probe = runner.world().find("/Manager")->getComponent<RunnerProbe>().get();
    ASSERT_NE(probe, nullptr);
    probe->Save(900);
    // Opens the file anew on each call, so it sees what was written to disk and not the runner's
    // values in memory; -1 stands for an absent key.
    auto onDisk = [&] { return PrefStore(config.storeFile).getInt("Cash", -1); };
    EXPECT_EQ(onDisk(), -1);
    // The saved value reaches the file in this step, not in Save itself.
    runner.step();
    EXPECT_EQ(onDisk(), 900);
}

TEST_F(RunnerPlay, MemoryStoreWhenNoFileIsGiven) {
    config.storeFile.clear();
    Played p = play("set pref string Name \"Ana\"\nexpect pref string Name \"Ana\"\nexpect pref int Name 0\n");
    EXPECT_EQ(p.code, 1);
    EXPECT_TRUE(has(p, "store: in memory only"));
    ASSERT_EQ(p.failures.size(), 1u);
    // Reading a string key as an int fails and names the type held; it does not fall back to 0.
    EXPECT_NE(p.failures[0].find("the key holds string \"Ana\""), std::string::npos) << p.failures[0];
    EXPECT_FALSE(fs::exists(tmp / "data"));
}

} // namespace
