// Replay and command-line input that must be refused before anything runs: numbers a
// float cannot hold, repeated flags, files that check nothing; and `expect held`, which
// must hold on every frame of its span.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayText.h"
#include "RunnerSupport.h"
#include "app/CommandLine.h"
#include "app/Scenario.h"
#include "platform/Script.h"

using namespace cw;
using namespace cw::scenario;
using namespace cwtest;

// Its light is on for 25 frames, off for 25, and so on: at 0.02 s a frame, off from 0.5 s to 1 s.
class HeldBlinker : public Script {
public:
    // Filled from the "light" entry of the Lamp scene through the field that describe() lists, so
    // the name there and the key in the JSON must stay the same.
    ObjectRef light;
    int frames = 0;
    void update() override {
        ++frames;
        // Integer division makes blocks of 25: frames 25 to 49 give 1, which is odd, so the light
        // is off; frames 50 to 74 give 2, so it is on again. The count goes up before it is used,
        // so the first lit stretch is frames 1 to 24, and frame 25 falls at 0.5 s. The times
        // expected by the ScenarioHeldPlay tests rest on this.
        light->setActive(frames / 25 % 2 == 0);
    }
    static void describe(ClassBuilder<HeldBlinker>& c) { c.field("light", &HeldBlinker::light); }
};
// Lets scene files name this class as a component type; the Lamp scene below does so.
CW_REGISTER(HeldBlinker);

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// Parses from memory with no file on disk. The name passed here starts the messages, which is why
// the tables expect "t.scn:1:".
std::vector<std::string> errorsOf(const std::string& text) {
    return parseScenario(text, "t.scn", "/base").errors;
}

TEST(ScenarioNumbers, NumbersAFloatCannotHoldAreRefusedInEveryNumericField) {
    struct Case {
        const char* line;
        const char* error;
    };
    // 1e39 fits a double but is above the largest float, about 3.4e38, so it has to be refused by
    // range and not by syntax. Rows without the "t.scn:1:" prefix still match, because the text is
    // searched for anywhere in the message.
    const Case cases[] = {
        {"place /Bus 1e39 0 0", "t.scn:1: place: \"1e39\" is beyond the range of a float (X)"},
        {"place /Bus 0 0 -1e39", "t.scn:1: place: \"-1e39\" is beyond the range of a float (Z)"},
        {"place /Bus 0 0 0 1e39", "t.scn:1: place: \"1e39\" is beyond the range of a float (YAW)"},
        {"set pref float Speed 1e39", "t.scn:1: set: \"1e39\" is not a number a float can hold"},
        {"set pref float Speed -1e39", "t.scn:1: set: \"-1e39\" is not a number a float can hold"},
        {"before pref float Speed 1e39", "t.scn:1: before: \"1e39\" is not a number a float can hold"},
        {"set field /Cam ChaseCamera.TPSOffset 0 1e39 0", "t.scn:1: set: \"1e39\" is beyond the range of a float (Y)"},
        {"set field /Bus Rigidbody.mass 1e39", "t.scn:1: set: \"1e39\" is not a valid float for Rigidbody.mass"},
        {"expect field /Cam ChaseCamera.TPSOffset 0 0 -1e39", "\"-1e39\" is beyond the range of a float (Z)"},
        {"expect position /Bus 1e39 0 0", "\"1e39\" is beyond the range of a float (X)"},
        {"expect pref float Speed 1e39", "\"1e39\" is beyond the range of a float (V)"},
        {"slide /Canvas/Volume 1e39", "\"1e39\" is beyond the range of a float (VALUE)"},
        {"touch began 1e39 0", "\"1e39\" is beyond the range of a float (X)"},
        {"wait-until shown /A within 1e39", "\"1e39\" is not a number (S)"},
        {"place /Bus nan 0 0", "\"nan\" is not a number (X)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> errors = errorsOf(std::string(c.line) + "\n");
        // Exactly one error is wanted, so a bad number must not set off others. The assert also
        // stops the test before errors[0] is read from an empty list.
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // The largest float, as the recorder writes it, still reads.
    std::vector<std::string> fine = errorsOf("place /Bus 3.4028235e+38 -3.4028235e38 0 359\nset pref float F 3.4e38\n");
    EXPECT_TRUE(fine.empty()) << joined(fine);
}

TEST(ScenarioNumbers, TheBinaryRefusesAReplayWithOneAndRunsNothing) {
    TempDir tmp;
    writeFile(tmp / "far.scn", "scene Menu\nexpect shown /Canvas\nplace /Canvas 0 0 1e39\nset pref float Cash -1e39\n");
    BinaryRun run = runCoachway({"--headless", "--scenario", (tmp / "far.scn").string(), "--content", fixture("ui").string(),
                                 "--data-dir", (tmp / "data").string()});
    EXPECT_EQ(run.code, 2) << run.output;
    const std::string file = (tmp / "far.scn").string();
    EXPECT_NE(run.output.find(file + ":3: place: \"1e39\" is beyond the range of a float (Z)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(file + ":4: set: \"-1e39\" is not a number a float can hold"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 errors in the scenario; nothing was run"), std::string::npos) << run.output;
}

TEST(ScenarioHeld, ParsesItsSpanAndRefusesWhatCannotBeHeld) {
    // The second line shows that a span of 0 is accepted, the lower end of the allowed range.
    ParseResult r = parseScenario("expect held shown /Lamp/Light for 2.5\nexpect held hidden Light for 0\n", "t.scn", "/b");
    ASSERT_TRUE(r.scenario) << joined(r.errors);
    ASSERT_EQ(r.scenario->commands.size(), 2u);
    const Command& c = r.scenario->commands[0];
    EXPECT_EQ(c.op, Op::ExpectHeld);
    EXPECT_DOUBLE_EQ(c.seconds, 2.5);
    EXPECT_EQ(c.expect.check, Check::Shown);
    EXPECT_EQ(c.expect.path, "/Lamp/Light");
    EXPECT_EQ(r.scenario->commands[1].expect.check, Check::Hidden);
    // The span counts towards the step limit, as a wait does.
    ParseResult longRun = parseScenario("expect held shown /A for 3000\nexpect held shown /A for 3000\n", "t.scn", "/b");
    ASSERT_TRUE(longRun.scenario);
    EXPECT_EQ(stepLimitLine(*longRun.scenario, 0.002), 2);

    struct Case {
        const char* line;
        const char* error;
    };
    // A span has to be a number before its range is looked at, so "soon" gets a different message
    // from -1 and 3601, which lie just outside 0 to 3600.
    const Case bad[] = {
        {"expect held shown /A", "t.scn:1: expect: expected \"expect held EXPECTATION for S\""},
        {"expect held shown /A for -1", "t.scn:1: expect: for S must be 0 to 3600 s"},
        {"expect held shown /A for 3601", "t.scn:1: expect: for S must be 0 to 3600 s"},
        {"expect held shown /A for soon", "t.scn:1: expect: \"soon\" is not a number (S)"},
        {"expect held held shown /A for 1", "t.scn:1: expect: \"held\" is given once"},
        {"expect held shown for 1", "t.scn:1: expect: missing PATH"},
        {"wait-until held shown /A within 1", "t.scn:1: wait-until: \"held\" cannot be waited for"},
    };
    for (const Case& b : bad) {
        SCOPED_TRACE(b.line);
        std::vector<std::string> errors = errorsOf(std::string(b.line) + "\n");
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(errors[0].find(b.error), std::string::npos) << errors[0];
    }
}

// A blinking light in a scene of its own.
struct ScenarioHeldPlay : ::testing::Test {
    TempDir tmp;
    // SetUp fills this in before each test, and play() passes it to every run.
    app::RunnerConfig config;
    void SetUp() override {
        writeFile(tmp / "content/build.json", R"({"scenes": ["Lamp"], "partial": true})");
        // The script sits on the parent and switches the child, so the object that runs update()
        // is not the one being turned off.
        writeFile(tmp / "content/scenes/Lamp.json",
                  R"({"scene": "Lamp", "objects": [{"name": "Lamp", "components": [{"type": "HeldBlinker", "light": "/Lamp/Light"}],
                      "children": [{"name": "Light"}]}]})");
        config.content = tmp / "content";
        // Keeps the store beside the content in the temporary folder, so no saved progress from
        // elsewhere is used.
        config.storeFile = tmp / "data" / "progress.db";
    }
    // The text is played under the name "held.scn", which the failure messages then show with the
    // line number.
    Played play(const std::string& text) { return playText(config, text, "held.scn", tmp.path()); }
};

TEST_F(ScenarioHeldPlay, PassesWhenItHoldsOnEveryFrameOfTheSpan) {
    // On from the first frame to 0.48 s, off from 0.5 s to 0.98 s.
    Played p = play("expect held shown /Lamp/Light for 0.46\nexpect shown /Lamp/Light\n"
                    "at 0.5\nexpect held hidden Light for 0.48\n");
    EXPECT_EQ(p.code, 0) << p.trace;
    // The span starts at the first frame, 0.02 s, and ends at 0.02 + 0.46 = 0.48 s, the last frame
    // before the light goes off. One frame more would break it.
    EXPECT_TRUE(has(p, "[ 0.480] pass  expect held shown /Lamp/Light for 0.46\n")) << p.trace;
    // 0.5 + 0.48 = 0.98 s is likewise the last dark frame, as the light comes back at 1 s.
    EXPECT_TRUE(has(p, "[ 0.980] pass  expect held hidden Light for 0.48\n")) << p.trace;
    EXPECT_TRUE(has(p, "3 passed, 0 failed")) << p.trace;
}

TEST_F(ScenarioHeldPlay, FailsAtTheFirstFrameThatBreaksItAndTheNextLinesRunAtTheSpansEnd) {
    // A failed span is still waited out to its end, so the later lines keep the times they would
    // have had after a pass. The first one starts at 0.02 s and breaks at 0.5 s, hence 0.48 s into
    // it, but the next line runs at 0.02 + 1 = 1.02 s.
    Played p = play("expect held shown /Lamp/Light for 1\nexpect shown /Lamp/Light\n"
                    "at 1.5\nexpect held shown /Lamp/Light for 0.2\nexpect held shown /Lamp/Gone for 0.1\n");
    EXPECT_EQ(p.code, 1) << p.trace;
    // Off from 0.5 s; the shown one after it is checked at 1.02 s, where the light is on again.
    EXPECT_TRUE(has(p, "[ 0.500] FAIL  expect held shown /Lamp/Light for 1  (held.scn:1): it is hidden at [ 0.500], "
                       "0.48 s into the 1 s it must hold\n")) << p.trace;
    EXPECT_TRUE(has(p, "[ 1.020] pass  expect shown /Lamp/Light\n")) << p.trace;
    // 1.5 s is frame 75, and 75 / 25 = 3 is odd, so the light is already off on the first frame of
    // the span and the failure comes 0 s into it.
    EXPECT_TRUE(has(p, "[ 1.500] FAIL  expect held shown /Lamp/Light for 0.2  (held.scn:4): it is hidden at [ 1.500], 0 s into"))
        << p.trace;
    // Starts at 1.5 + 0.2 = 1.7 s, after the failed span before it. With no object to look at, the
    // line is traced without a pass or FAIL mark and the reason is checked separately.
    EXPECT_TRUE(has(p, "[ 1.700] expect held shown /Lamp/Gone for 0.1\n")) << p.trace;
    EXPECT_TRUE(has(p, "(held.scn:5): no object \"/Lamp/Gone\"")) << p.trace;
    // The three are the two spans that met a dark light and the missing object; the single pass is
    // the plain check at 1.02 s. The assert guards the index on the next line.
    ASSERT_EQ(p.failures.size(), 3u) << p.trace;
    EXPECT_EQ(p.failures[0].rfind("held.scn:1 at [ 0.500]", 0), 0u) << p.failures[0];
    EXPECT_TRUE(has(p, "1 passed, 3 failed")) << p.trace;
}

TEST(ScenarioFile, AFileThatDoesNothingIsBadInput) {
    TempDir tmp;
    writeFile(tmp / "empty.scn", "# only a comment\n");
    // Holds only lines that prepare a run: scene, seed, store and `before`. None of them counts as
    // doing or checking something.
    writeFile(tmp / "headers.scn", "scene Menu\nseed 3\nstore fresh\nbefore memory 512\n");
    writeFile(tmp / "timed.scn", "scene Menu\nat 1\n");
    for (const char* name : {"empty.scn", "headers.scn"}) {
        SCOPED_TRACE(name);
        ParseResult r = loadScenario(tmp / name);
        EXPECT_FALSE(r.scenario);
        ASSERT_EQ(r.errors.size(), 1u) << joined(r.errors);
        // The message names the file but no line, since the fault lies in the file as a whole.
        EXPECT_EQ(r.errors[0], (tmp / name).string() + ": no commands or expectations; a scenario must do or check something");
    }
    // A lone `at 1` is enough to load, because moving the time forward counts as a command.
    EXPECT_TRUE(loadScenario(tmp / "timed.scn").scenario);
    // The binary says so and runs nothing.
    BinaryRun run = runCoachway({"--headless", "--scenario", (tmp / "headers.scn").string(), "--content",
                                 fixture("ui").string(), "--data-dir", (tmp / "data").string()});
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("no commands or expectations"), std::string::npos) << run.output;
    // A summary with "0 passed" would mean that the empty scenario had been played after all.
    EXPECT_EQ(run.output.find("0 passed"), std::string::npos) << run.output;
}

TEST(ScenarioCommandLine, AFlagGivenTwiceIsAnError) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Both spellings of a value, "--seconds=1" and "--seconds 1", count as the same option, and so
    // do "-h" and "--help", reported under the long name. A repeat is an error even when the value
    // is the same. In the "--autoplay" row the first use takes two values, and the second use must
    // still be noticed.
    const Case cases[] = {
        {{"--headless", "--seconds", "1", "--seconds", "2"}, "--seconds is given twice"},
        {{"--headless", "--seconds=1", "--seconds", "1"}, "--seconds is given twice"},
        {{"--headless", "--fresh", "--fresh"}, "--fresh is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"-h", "--help"}, "--help is given twice"},
        {{"--headless", "--autoplay", "city", "2", "--autoplay", "maze"}, "--autoplay is given twice"},
        {{"--content", "a", "--content=b"}, "--content is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Options and error are new for each row, so nothing set by an earlier row can affect the
        // next.
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::parseCommandLine(c.args, o, error));
        EXPECT_EQ(error, c.error);
    }
    // Different options given once each must still parse, so the check does not simply refuse long
    // command lines.
    app::Options o;
    std::string error;
    EXPECT_TRUE(app::parseCommandLine({"--headless", "--scene", "Menu", "--seconds", "2", "--seed", "3"}, o, error)) << error;
    // The same mistake through the real binary shows that the parser's message reaches the output
    // and the exit code is 2.
    BinaryRun run = runCoachway({"--headless", "--seconds", "1", "--seconds", "2"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("--seconds is given twice"), std::string::npos) << run.output;
}

} // namespace
