// The newer scenario lines as the parser reads them, and the limits on frame time
// and step count that keep a replay bounded.
#include <gtest/gtest.h>

#include "RunnerSupport.h"
#include "app/Scenario.h"

using namespace cw::scenario;
using namespace cwtest;

namespace {

// Checks scenario text at two levels. The parse tests hand text straight to parseScenario under
// the made-up name t.scn and look at the errors, the parsed commands and the result of
// stepLimitLine, with no file or process involved. The RunnerLimits tests write a real file and
// run the program, because the frame time that counts may come from the file's header or from the
// command line. In both, the line number in a message is part of what is checked.
std::vector<std::string> errorsOf(const std::string& text) { return parseScenario(text, "t.scn", "/base").errors; }

TEST(RunnerObserveParse, BadNewLinesNameTheLineAndWhatIsWrong) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Quotes decide how some words are read: in "paused track_0" the bare word is taken for the
    // count N, so a clip name must be quoted, while the quoted "0 1 2" is one string and not three
    // numbers. Touch lines work alike: "finger" introduces a finger number from 0 to 9, and
    // another word in that place is read as DX.
    const Case cases[] = {
        {"expect sound /Music", "missing played|paused|stopped|playing|silent"},
        {"expect sound /Music hummed", "expected played, paused, stopped, playing or silent"},
        {"expect sound /Music played", "missing \"CLIP\""},
        {"expect sound /Music paused -1", "N must not be negative"},
        {"expect sound /Music stopped \"track_0\" x", "is not a whole number (N)"},
        {"expect sound /Music paused track_0", "is not a whole number (N)"},
        {"expect enabled /Body NoSuchPart", "unknown class \"NoSuchPart\""},
        {"disable /Body", "missing CLASS"},
        {"enable /Body MeshRenderer extra", "too many arguments"},
        {"expect animator /Door \"doorOpen\" open", "expected true or false"},
        {"set animator /Door \"doorOpen\"", "missing true|false"},
        {"expect rotation /A 0 90", "missing Z"},
        {"expect scale /A 1 1 1 -1", "TOL must not be negative"},
        {"expect field /Cam ChaseCamera.TPSOffset 0 1", "missing Z"},
        {"expect field /Cam ChaseCamera.TPSOffset \"0 1 2\"", "is not a number"},
        {"expect field /Cam ChaseCamera.TPSHeight 2 x", "is not a number (TOL)"},
        {"expect field /Cam Camera.depth 2 1", "a tolerance applies to float and vector values"},
        {"expect control-scheme Joystick", "the ControlScheme is Buttons, Tilt or Wheel"},
        {"expect quality high", "is not a whole number"},
        {"expect vibrations", "missing N"},
        {"expect link", "missing \"URL\""},
        {"expect quit now", "too many arguments"},
        {"expect not-requested ../x", "is not a plain scene name"},
        {"touch began 1 2 finger 10", "finger N must be 0 to 9"},
        {"touch began 1 2 thumb 1", "is not a number (DX)"},
        {"touch moved 1 2 3 4 finger", "missing N"},
        {"before pref int Cash", "missing VALUE"},
        {"before press /A", "only pref, static, delete pref, memory and ram_ok"},
        {"before static Nope.x 1", "unknown class \"Nope\""},
        {"before", "expected \"before pref|static|delete|memory|ram_ok ...\""},
        {"frame 0.0005", "at least 0.001 s"},
    };
    for (const Case& c : cases) {
        auto errors = errorsOf("seed 1\n" + c.line + "\n");
        // Exactly one error: a bad line must not set off follow-up messages. The assertion also
        // guards errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0].rfind("t.scn:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.line << " -> " << errors[0];
    }
}

TEST(RunnerObserveParse, BeforeLinesComeBeforeTheTimelineAndKeepTheirOrder) {
    // A header such as "scene" may stand between "before" lines. The five of them go to prelude in
    // file order, and only "at 1" lands in commands.
    ParseResult r = parseScenario(
        "before pref int Cash 5\nscene Probe\nbefore static RunnerProbe.level 3\nbefore delete pref Old\n"
        "before memory 512\nbefore ram_ok false\nat 1\n",
        "t.scn", "/base");
    ASSERT_TRUE(r.scenario) << (r.errors.empty() ? "" : r.errors[0]);
    const Scenario& sc = *r.scenario;
    ASSERT_EQ(sc.prelude.size(), 5u);
    EXPECT_EQ(sc.prelude[0].op, Op::SetPref);
    EXPECT_EQ(sc.prelude[0].text, "Cash");
    EXPECT_EQ(sc.prelude[1].op, Op::SetStatic);
    EXPECT_EQ(sc.prelude[2].op, Op::DeletePref);
    EXPECT_EQ(sc.prelude[3].integer, 512);
    EXPECT_FALSE(sc.prelude[4].flag);
    EXPECT_EQ(sc.commands.size(), 1u);

    auto errors = errorsOf("at 1\nbefore pref int Cash 5\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("t.scn:2: before: \"before\" lines must come before the first command"), std::string::npos)
        << errors[0];
}

TEST(RunnerObserveParse, TheWorstCaseTimelineIsMeasuredInFrames) {
    // The first wait ends at 600 s and wait-until may last to 1600 s. "at 1550" is an absolute
    // time already passed, so it adds nothing; were it added on, the total would pass 3000 s and
    // break the limit at 0.001 s.
    ParseResult r = parseScenario("at 100\nwait 500\nwait-until log \"x\" within 1000\nat 1550\nwait 1\n", "t.scn", "/b");
    ASSERT_TRUE(r.scenario);
    // 1600 s of timeline: 80,000 frames of 0.02 s, 1.6 million of 0.001 s.
    EXPECT_EQ(stepLimitLine(*r.scenario, 0.02), 0);
    EXPECT_EQ(stepLimitLine(*r.scenario, 0.001), 0);
    ParseResult longer = parseScenario("at 1500\nwait 3000\nwait 1\n", "t.scn", "/b");
    ASSERT_TRUE(longer.scenario);
    EXPECT_EQ(stepLimitLine(*longer.scenario, 0.02), 0);
    EXPECT_EQ(stepLimitLine(*longer.scenario, 0.001), 2);
}

struct RunnerLimits : ::testing::Test {
    TempDir tmp;
    // The body is written unchanged, with the content folder given as an option, so line numbers
    // in messages are those of the body. Repeated calls reuse case.scn and the data folder;
    // --fresh keeps a store left by one call out of the next.
    BinaryRun play(const std::string& body, std::vector<std::string> extra = {}) {
        fs::path f = tmp / "case.scn";
        writeFile(f, body);
        std::vector<std::string> args{"--headless", "--scenario", f.string(), "--data-dir", (tmp / "data").string(),
                                      "--content", fixture("ui").string(), "--fresh"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCoachway(args);
    }
};

TEST_F(RunnerLimits, ARunThatWouldPassTheStepLimitStopsBeforeItStarts) {
    std::string body = "frame 0.001\nat 1000\nwait 1500\nwait 1\n";
    BinaryRun r = play(body);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("case.scn:3: the timeline passes 2000000 frames of 0.001 s"), std::string::npos) << r.output;
    // The refusal itself says "passes", which this search does not match; "passed" would mean that
    // the scenario had been played.
    EXPECT_EQ(r.output.find("passed"), std::string::npos) << r.output;
    // The command line's frame time counts too.
    BinaryRun cli = play("at 1000\nwait 1500\n", {"--frame", "0.001"});
    EXPECT_EQ(cli.code, 2) << cli.output;
    // The same frame time over 0.1 s is only about 100 steps, so the length of the timeline is
    // what was refused above.
    BinaryRun fine = play("at 0.1\n", {"--frame", "0.001"});
    EXPECT_EQ(fine.code, 0) << fine.output;
}

TEST_F(RunnerLimits, TheFrameHeaderFollowsTheCommandLinesRange) {
    // 0.001 is the lowest frame time accepted and 0.0009 falls just below it. At the other end
    // 0.334 is already too long.
    EXPECT_EQ(play("frame 0.001\nat 0.01\n").code, 0);
    BinaryRun tiny = play("frame 0.0009\nat 0.01\n");
    EXPECT_EQ(tiny.code, 2);
    EXPECT_NE(tiny.output.find("case.scn:1: frame:"), std::string::npos) << tiny.output;
    EXPECT_EQ(play("frame 0.334\n").code, 2);
}

} // namespace
