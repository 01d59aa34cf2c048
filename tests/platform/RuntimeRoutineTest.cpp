/*
 * Checks the coroutine sequences started with startRoutine and the delayed calls made with invoke.
 * An RtSeq writes marks, a name and a frame number, into a shared list, and tests compare those
 * with the frame in which the sequence or call began. A sequence runs up to its first wait inside
 * startRoutine and is resumed by later frames, so a ticker that then sees n frames leaves n + 1
 * marks. Frames last 0.02 s, before scaling. Sequences end by finishing, stopping, destruction, a
 * scene change or an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

struct Mark {
    std::string what;
    long long frame;
    bool operator==(const Mark&) const = default;
};
// Points at the fixture's list while a test runs and is null otherwise. It is used unchecked, so
// RtSeq methods that mark may run only inside a RoutineFixture test.
std::vector<Mark>* gMarks = nullptr;

// Frames in the order the marks were made; the size of the result tells how often it happened.
std::vector<long long> framesOf(const std::string& what) {
    std::vector<long long> out;
    for (auto& m : *gMarks)
        if (m.what == what) out.push_back(m.frame);
    return out;
}
bool marked(const std::string& what) { return !framesOf(what).empty(); }

class RtSeq : public Script {
public:
    int pings = 0, pongs = 0;
    void mark(const std::string& what) { gMarks->push_back({what, time().frameCount}); }

    // Strings are taken by value in these coroutines: parameters are copied into the coroutine's
    // own state, while a reference could dangle after the first wait.
    Routine waitFor(double seconds, std::string name) {
        mark(name + ".begin");
        co_await waitSeconds(seconds);
        mark(name + ".end");
    }
    Routine ticker(std::string name) {
        // Does not end by itself; it takes a stop, a destroy or a scene change.
        for (;;) {
            mark(name);
            co_await waitNextFrame();
        }
    }
    Routine named(float seconds) {
        co_await waitSeconds(seconds);
        mark("named.end");
    }
    Routine loadThen(std::string scene) {
        AsyncLoadHandle h = scenes().loadAsync(scene);
        mark("asked");
        co_await waitUntilDone(h);
        mark(h->done && !h->failed ? "done" : "not done");
        mark("in " + scenes().activeName());
    }
    Routine hideSelfMidStep() {
        mark("before");
        gameObject().setActive(false);
        mark("after");  // the step under way still finishes
        co_await waitNextFrame();
        mark("resumed");
    }
    Routine quick() {
        mark("quick");
        // With no wait in the body, co_return is what makes this a coroutine.
        co_return;
    }
    Routine outer() {
        startRoutine(quick(), "quick");  // ends at once, so the list is swept while this one runs
        co_await waitNextFrame();
        mark("outer.after");
    }
    Routine thrower() {
        // Waits first, so the throw happens inside a frame and not in the startRoutine call.
        co_await waitNextFrame();
        throw std::runtime_error("boom");
    }
    void Ping() { ++pings; mark("ping"); }
    void Pong() { ++pongs; mark("pong"); }
    // invoke finds Ping and Pong by these names; startRoutine finds the method named under "Wait".
    static void describe(ClassBuilder<RtSeq>& c) {
        c.op("Ping", &RtSeq::Ping).op("Pong", &RtSeq::Pong).routine("Wait", &RtSeq::named);
    }
};
CW_REGISTER(RtSeq);

// A scene of named objects, each with one RtSeq.
std::function<void(World&)> objects(std::vector<std::string> names) {
    // Captured by value, as a registered scene builder runs later, when the caller's list is gone.
    return [names](World& w) {
        for (auto& n : names) w.create(n).addComponent<RtSeq>();
    };
}

// Owns the marks of one test. The TestWorld is a local of the test body, so it is gone before
// TearDown clears the pointer.
struct RoutineFixture : ::testing::Test {
    std::vector<Mark> marks;
    void SetUp() override { gMarks = &marks; }
    void TearDown() override { gMarks = nullptr; }
    static RtSeq& seq(TestWorld& t, const std::string& path) { return *t.world.find(path)->getComponent<RtSeq>(); }
};

using RuntimeRoutineTest = RoutineFixture;
using RuntimeInvokeTest = RoutineFixture;

// ---- timed sequences --------------------------------------------------------

struct WaitCase {
    double seconds;
    float timeScale;
    long long frames;  // frames of 0.02 s until it resumes
};

TEST_F(RuntimeRoutineTest, SecondsWaitResumesInTheFirstFrameWithEnoughScaledTime) {
    // The wait is divided by the scaled frame and rounded up: 0.05 s passes 0.02, 0.04 and 0.06,
    // so three frames; 0.1 s at scale 2 moves 0.04 a frame and also takes three. A wait of 0 s
    // still resumes one frame later.
    const WaitCase cases[] = {
        {0.0, 1, 1}, {0.02, 1, 1}, {0.05, 1, 3}, {0.1, 1, 5}, {1.0, 1, 50}, {0.1, 0.5f, 10}, {0.1, 2, 3},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at time scale " << c.timeScale);
        marks.clear();
        TestWorld t(objects({"A"}));
        t.world.time().timeScale = c.timeScale;
        long long began = t.frame();
        seq(t, "/A").startRoutine(seq(t, "/A").waitFor(c.seconds, "w"));
        // The limit of 200 frames ends the loop if the wait never resumes; the check below then
        // fails.
        for (int i = 0; i < 200 && !marked("w.end"); ++i) t.step();
        ASSERT_EQ(framesOf("w.end").size(), 1u);
        EXPECT_EQ(framesOf("w.end")[0] - began, c.frames);
    }
}

TEST_F(RuntimeRoutineTest, SecondsWaitIsFrozenAtTimeScaleZeroAndGoesOnWhenTimeRuns) {
    TestWorld t(objects({"A"}));
    t.world.time().timeScale = 0;
    seq(t, "/A").startRoutine(seq(t, "/A").waitFor(0.1, "w"));
    double unscaled = t.world.time().unscaledTime;
    t.run(5.0);
    EXPECT_FALSE(marked("w.end"));
    EXPECT_GT(t.world.time().unscaledTime, unscaled + 4.9);
    t.world.time().timeScale = 1;
    long long resumed = t.frame();
    t.run(0.2);
    ASSERT_EQ(framesOf("w.end").size(), 1u);
    // The full five frames of 0.02 s, so none of the frozen time counted.
    EXPECT_EQ(framesOf("w.end")[0] - resumed, 5);
}

TEST_F(RuntimeRoutineTest, NextFrameWaitResumesOncePerFrameEvenWhenTimeIsFrozen) {
    TestWorld t(objects({"A"}));
    t.world.time().timeScale = 0;
    long long f = t.frame();
    seq(t, "/A").startRoutine(seq(t, "/A").ticker("tick"));
    t.step();
    t.step();
    t.step();
    // The first mark is made inside startRoutine, in frame f itself.
    EXPECT_EQ(framesOf("tick"), (std::vector<long long>{f, f + 1, f + 2, f + 3}));
}

TEST_F(RuntimeRoutineTest, BackgroundLoadWaitResumesWhenDoneAndTheSceneChangesAFrameLater) {
    TestWorld t(objects({"A"}));
    t.world.scenes().registerScene("Other", [](World& w) { w.create("O"); });
    long long f = t.frame();
    seq(t, "/A").startRoutine(seq(t, "/A").loadThen("Other"));
    // This step finishes the load and resumes the sequence while "Test", the starting scene, is
    // still active; the switch comes in the next step.
    t.step();
    EXPECT_EQ(framesOf("done"), std::vector<long long>{f + 1});
    EXPECT_EQ(framesOf("in Test"), std::vector<long long>{f + 1}) << "done, but the old scene is still running";
    t.step();
    EXPECT_EQ(t.world.scenes().activeName(), "Other");
    EXPECT_TRUE(t.world.find("/O"));
}

TEST_F(RuntimeRoutineTest, StopByNameEndsOnlyThatSequenceAndStopAllEndsTheRest) {
    TestWorld t(objects({"A"}));
    RtSeq& s = seq(t, "/A");
    s.startRoutine(s.ticker("a"), "a");
    s.startRoutine(s.ticker("b"), "b");
    s.startRoutine(s.ticker("c"), "c");
    EXPECT_EQ(s.runningRoutines(), 3);
    s.stopRoutine("a");
    EXPECT_EQ(s.runningRoutines(), 2);
    t.step();
    t.step();
    EXPECT_EQ(framesOf("a").size(), 1u);
    EXPECT_EQ(framesOf("b").size(), 3u);
    s.stopAllRoutines();
    EXPECT_EQ(s.runningRoutines(), 0);
    t.step();
    EXPECT_EQ(framesOf("b").size(), 3u);
    EXPECT_EQ(framesOf("c").size(), 3u);
}

TEST_F(RuntimeRoutineTest, StartByRegisteredNameWithArgumentAndUnknownNameWarns) {
    TestWorld t(objects({"A"}));
    RtSeq& s = seq(t, "/A");
    long long f = t.frame();
    // 0.06 s at 0.02 s a frame gives the resume in f + 3.
    EXPECT_TRUE(s.startRoutine("Wait", 0.06f));
    t.run(0.1);
    EXPECT_EQ(framesOf("named.end"), std::vector<long long>{f + 3});
    EXPECT_FALSE(s.startRoutine("Nope", 1.0f));
    EXPECT_EQ(t.warningLines(), std::vector<std::string>{"warning: RtSeq: no timed sequence named \"Nope\""});
}

TEST_F(RuntimeRoutineTest, SwitchingItsOwnObjectOffMidStepLetsItGoOn) {
    TestWorld t(objects({"A"}));
    RtSeq& s = seq(t, "/A");
    s.startRoutine(s.hideSelfMidStep());
    EXPECT_TRUE(marked("before"));
    EXPECT_TRUE(marked("after"));
    EXPECT_EQ(s.runningRoutines(), 1);
    t.step();
    EXPECT_TRUE(marked("resumed")) << "a switched-off object's sequence resumes at its next wait";
    EXPECT_FALSE(t.world.find("/A")->activeInHierarchy());
}

TEST_F(RuntimeRoutineTest, SwitchingAnAncestorOffAndOnNeitherEndsNorDoublesIt) {
    TestWorld t([](World& w) {
        GameObject& p = w.create("P");
        w.create("A", p.ref()).addComponent<RtSeq>();
        w.create("B").addComponent<RtSeq>();
    });
    seq(t, "/P/A").startRoutine(seq(t, "/P/A").ticker("a"));
    seq(t, "/B").startRoutine(seq(t, "/B").ticker("b"));
    t.step();
    t.world.find("/P")->setActive(false);
    t.step();
    t.world.find("/P")->setActive(true);
    t.step();
    // One starting mark and three frames, the same as b, which is not under P. A lost frame would
    // give 3, a doubled sequence more than 4.
    EXPECT_EQ(framesOf("a").size(), 4u);
    EXPECT_EQ(framesOf("b").size(), 4u);
    EXPECT_EQ(seq(t, "/P/A").runningRoutines(), 1);
}

TEST_F(RuntimeRoutineTest, SwitchedOffObjectsSequencesEndWhenTheScriptStopsThemOrTheSceneChanges) {
    TestWorld t(objects({"A", "B"}));
    t.world.scenes().registerScene("Other", objects({"C"}));
    RtSeq& a = seq(t, "/A");
    // Due after two frames, so the three run below would show a stop that had no effect.
    a.startRoutine(a.waitFor(0.04, "stopped"), "stopped");
    seq(t, "/B").startRoutine(seq(t, "/B").waitFor(0.1, "b"));
    t.world.find("/A")->setActive(false);
    t.world.find("/B")->setActive(false);
    a.stopRoutine("stopped");
    t.run(0.06);
    EXPECT_FALSE(marked("stopped.end"));
    // b is due in its fifth frame; three have passed, and the scene changes in the next step,
    // before it can resume.
    t.world.scenes().load("Other");
    t.run(0.2);
    EXPECT_FALSE(marked("b.end"));
}

TEST_F(RuntimeRoutineTest, DestroyingItsObjectEndsIt) {
    TestWorld t(objects({"A"}));
    seq(t, "/A").startRoutine(seq(t, "/A").ticker("a"));
    t.world.destroy(t.world.find("/A"));
    t.step();  // still alive for this frame
    size_t seen = framesOf("a").size();
    t.run(0.1);
    EXPECT_EQ(framesOf("a").size(), seen);
    // The starting mark and one from the frame at whose end the object is destroyed.
    EXPECT_EQ(seen, 2u);
}

TEST_F(RuntimeRoutineTest, SceneChangeEndsEverySequenceOfTheOldScene) {
    TestWorld t(objects({"A", "B"}));
    t.world.scenes().registerScene("Other", objects({"C"}));
    seq(t, "/A").startRoutine(seq(t, "/A").ticker("a"));
    seq(t, "/B").startRoutine(seq(t, "/B").waitFor(0.06, "b"));
    t.world.scenes().load("Other");
    t.step();
    seq(t, "/C").startRoutine(seq(t, "/C").ticker("c"));
    t.run(0.2);
    // The old scene goes before sequences resume in that step, so a has just its starting mark.
    EXPECT_EQ(framesOf("a").size(), 1u);
    EXPECT_FALSE(marked("b.end"));
    EXPECT_EQ(framesOf("c").size(), 11u) << "the new scene's sequences run";
}

TEST_F(RuntimeRoutineTest, SeveralRunAtOnceEachOnItsOwnClock) {
    TestWorld t(objects({"A"}));
    RtSeq& s = seq(t, "/A");
    long long f = t.frame();
    s.startRoutine(s.waitFor(0.1, "slow"));
    s.startRoutine(s.waitFor(0.04, "fast"));
    s.startRoutine(s.waitFor(0.06, "mid"));
    s.startRoutine(s.ticker("tick"));
    t.run(0.2);
    // 0.04 s is two frames, 0.06 s three and 0.1 s five, whatever the order of starting.
    EXPECT_EQ(framesOf("fast.end"), std::vector<long long>{f + 2});
    EXPECT_EQ(framesOf("mid.end"), std::vector<long long>{f + 3});
    EXPECT_EQ(framesOf("slow.end"), std::vector<long long>{f + 5});
    EXPECT_EQ(framesOf("tick").size(), 11u);
    EXPECT_EQ(s.runningRoutines(), 1);
}

TEST_F(RuntimeRoutineTest, SequenceStartedInsideAnotherOutsideTheFrameKeepsTheOuterOneRunning) {
    TestWorld t(objects({"Z1", "Z2", "Z3", "X", "Y"}));
    for (const char* z : {"/Z1", "/Z2", "/Z3", "/X"}) seq(t, z).startRoutine(seq(t, z).ticker(z));
    t.world.destroy(t.world.find("/X"));
    t.step();  // destroyed at the end of the frame: an ended entry stays among the live ones
    // outer is in the middle of its own step when ended entries are swept, so the sweep must leave
    // both it and the Z tickers in the list.
    seq(t, "/Y").startRoutine(seq(t, "/Y").outer(), "outer");
    EXPECT_TRUE(marked("quick"));
    t.step();
    EXPECT_TRUE(marked("outer.after"));
    EXPECT_EQ(framesOf("/Z3").size(), 3u);
}

TEST_F(RuntimeRoutineTest, StartOnAnInactiveObjectIsSkippedWithAWarning) {
    TestWorld t([](World& w) {
        GameObject& a = w.create("A");
        a.addComponent<RtSeq>();
        a.setActive(false);
    });
    // Calling ticker only creates the coroutine; its body has not begun when startRoutine refuses
    // it, so not even the first mark appears.
    seq(t, "/A").startRoutine(seq(t, "/A").ticker("a"));
    t.step();
    EXPECT_FALSE(marked("a"));
    EXPECT_EQ(t.warningLines(),
              std::vector<std::string>{"warning: RtSeq: cannot start a timed sequence on an inactive object; skipped"});
}

TEST_F(RuntimeRoutineTest, SequenceThatThrowsIsEndedAndLoggedAndTheFrameGoesOn) {
    TestWorld t(objects({"A"}));
    seq(t, "/A").startRoutine(seq(t, "/A").thrower());
    seq(t, "/A").startRoutine(seq(t, "/A").ticker("tick"));
    t.step();
    // A second frame shows that the ended sequence does not throw or log again.
    t.step();
    EXPECT_EQ(t.errorLines(), std::vector<std::string>{"error: a timed sequence threw an exception and was ended"});
    EXPECT_EQ(seq(t, "/A").runningRoutines(), 1);
    EXPECT_EQ(framesOf("tick").size(), 3u);
}

// ---- delayed calls --------------------------------------------------------------

TEST_F(RuntimeInvokeTest, RunsOnceAfterItsDelay) {
    // Rounded up like the waits: 0.05 s gives the third frame, and a delay of 0 runs in the next
    // frame, not at once.
    const std::pair<float, long long> cases[] = {{0.0f, 1}, {0.05f, 3}, {0.1f, 5}, {0.5f, 25}};
    for (auto [delay, frames] : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << delay);
        marks.clear();
        TestWorld t(objects({"A"}));
        RtSeq& s = seq(t, "/A");
        long long f = t.frame();
        s.invoke("Ping", delay);
        EXPECT_TRUE(s.isInvoking("Ping"));
        // Fifty frames, well past the longest delay, so a repeated call would show.
        t.run(1.0);
        EXPECT_EQ(framesOf("ping"), std::vector<long long>{f + frames});
        EXPECT_FALSE(s.isInvoking("Ping"));
    }
}

TEST_F(RuntimeInvokeTest, CancelByNameLeavesTheOthers) {
    TestWorld t(objects({"A"}));
    RtSeq& s = seq(t, "/A");
    s.invoke("Ping", 0.1f);
    s.invoke("Pong", 0.1f);
    s.cancelInvoke("Ping");
    EXPECT_FALSE(s.isInvoking("Ping"));
    EXPECT_TRUE(s.isInvoking("Pong"));
    t.run(0.5);
    EXPECT_EQ(s.pings, 0);
    EXPECT_EQ(s.pongs, 1);
    s.invoke("Ping", 0.1f);
    s.invoke("Pong", 0.1f);
    // Without a name it drops both pending calls, so the counts stay where they were.
    s.cancelInvoke();
    t.run(0.5);
    EXPECT_EQ(s.pings, 0);
    EXPECT_EQ(s.pongs, 1);
}

TEST_F(RuntimeInvokeTest, FrozenAtTimeScaleZero) {
    TestWorld t(objects({"A"}));
    RtSeq& s = seq(t, "/A");
    t.world.time().timeScale = 0;
    s.invoke("Ping", 0.1f);
    // 150 frames without scaled time; the whole 0.1 s delay is still to run, hence f + 5 below.
    t.run(3.0);
    EXPECT_EQ(s.pings, 0);
    t.world.time().timeScale = 1;
    long long f = t.frame();
    t.run(0.2);
    EXPECT_EQ(framesOf("ping"), std::vector<long long>{f + 5});
}

TEST_F(RuntimeInvokeTest, UnknownOperationWarnsAndSchedulesNothing) {
    TestWorld t(objects({"A"}));
    seq(t, "/A").invoke("Nope", 0.1f);
    // The name is checked when invoke is called, so nothing is left pending.
    EXPECT_FALSE(seq(t, "/A").isInvoking("Nope"));
    EXPECT_EQ(t.warningLines(), std::vector<std::string>{"warning: RtSeq: no operation named \"Nope\" to call later"});
}

TEST_F(RuntimeInvokeTest, SceneChangeOrDestroyEndsIt) {
    TestWorld t(objects({"A", "B"}));
    t.world.scenes().registerScene("Other", objects({"C"}));
    seq(t, "/A").invoke("Ping", 0.1f);
    seq(t, "/B").invoke("Pong", 0.1f);
    t.world.destroy(t.world.find("/B"));
    // One frame of the five has passed when B is destroyed at its end. A follows with the scene
    // change in the next step, so both go before their calls are due.
    t.step();
    t.world.scenes().load("Other");
    t.run(0.5);
    EXPECT_FALSE(marked("ping"));
    EXPECT_FALSE(marked("pong"));
}

} // namespace
