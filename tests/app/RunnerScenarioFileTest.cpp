// Scenario files played by the coachway binary: bad input, failures, passes.
#include <gtest/gtest.h>

#include "RunnerSupport.h"

using namespace cwtest;

namespace {

// Writes scenario text to a temporary file, runs the coachway binary on it and judges the run by
// its exit code and printed output. Code 2 means that the input was refused, 1 that the scenario
// was played with at least one failure, and 0 that everything held. Each run is a separate
// process, so tests can look only at what it prints. The tables separate mistakes found while
// reading the file from those that need a loaded scene.
struct RunnerScenarioFile : ::testing::Test {
    TempDir tmp;

    // Reuses one file name and one data directory within a test, so each call replaces the
    // scenario of the previous one. The data directory lies inside the temporary one, which keeps
    // saved values out of any real store.
    BinaryRun play(const std::string& body) {
        fs::path f = tmp / "case.scn";
        writeFile(f, body);
        return runCoachway({"--headless", "--scenario", f.string(), "--data-dir", (tmp / "data").string(), "--content",
                            fixture("ui").string(), "--fresh"});
    }
    std::string where(int line) const { return (tmp / "case.scn").string() + ":" + std::to_string(line) + ": "; }
};

TEST_F(RunnerScenarioFile, BadLinesExitTwoNamingFileAndLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Class and field names are checked while parsing, but object paths are not: /A stands in many
    // of these lines and none of them complains about it. The last two entries are valid lines in
    // themselves and are wrong only because of the "at 0.5" before them.
    const Case cases[] = {
        {"bogus 1", "unknown command \"bogus\""},
        {"press", "press: missing PATH"},
        {"wait abc", "\"abc\" is not a number"},
        {"expect text /Canvas/Title \"Coach", "unterminated string"},
        {"expect text /A \"x\\q\"", "unknown escape \\q"},
        {"expect shown /A extra", "unexpected \"extra\" (too many arguments)"},
        {"expect sparkles /A", "unknown expectation \"sparkles\""},
        {"expect pref int Cash 1.5", "\"1.5\" is not a whole number"},
        {"set pref int Cash many", "\"many\" is not a whole number"},
        {"set pref bool Cash 1", "int, float or string"},
        {"call /A NoSuchClass Op", "unknown class \"NoSuchClass\""},
        {"call /A Text Op", "\"Text\" is a built-in component, not a script"},
        {"set static NoSuchClass.x 1", "unknown class \"NoSuchClass\""},
        {"set field /A Text.nope 1", "Text has no field \"nope\""},
        {"set field /A Slider.value fast", "\"fast\" is not a valid float"},
        {"set field /A Button.onClick 1", "only int, float, bool and string can be set"},
        {"touch pressed 1 2", "touch phase must be began, moved or ended"},
        {"drive 2 0", "THROTTLE and STEER must be between -1 and 1"},
        {"key home", "the only key is \"back\""},
        {"ram_ok maybe", "expected true or false"},
        {"wait-until shown /A", "expected \"... within S\""},
        {"wait 4000", "over the limit"},
        {"expect contact touch /A /B", "contact kind must be enter, stay, exit or collision"},
        {"expect speed /Bus fast 10", "expected below or above"},
        {"scene Menu", "header \"scene\" must come before the first command"},
        {"at 0.1", "at 0.1 comes after at 0.5"},
    };
    for (const Case& c : cases) {
        BinaryRun r = play("# header comment\nat 0.5\n" + c.line + "\n");
        EXPECT_EQ(r.code, 2) << c.line << "\n" << r.output;
        EXPECT_NE(r.output.find(where(3)), std::string::npos) << c.line << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.line << "\n" << r.output;
        // A bad line must stop the run before the first frame, so not even the summary with its
        // "passed" count may appear.
        EXPECT_EQ(r.output.find("passed"), std::string::npos) << "nothing may run: " << r.output;
    }
}

TEST_F(RunnerScenarioFile, EveryBadLineIsReportedAndHeadersAreChecked) {
    // Each of the five lines holds exactly one mistake, which ties the line loop below to the
    // total of 5. A bad header must not keep the later lines from being checked.
    BinaryRun r = play("scene ../Menu\nframe 0\nseed -4\nstore stale\nbogus\n");
    EXPECT_EQ(r.code, 2);
    for (int line = 1; line <= 5; ++line) EXPECT_NE(r.output.find(where(line)), std::string::npos) << line << r.output;
    EXPECT_NE(r.output.find("5 errors in the scenario"), std::string::npos) << r.output;
}

TEST_F(RunnerScenarioFile, UnreadableFilesExitTwo) {
    BinaryRun missing = runCoachway({"--headless", "--scenario", (tmp / "none.scn").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("none.scn: cannot be read"), std::string::npos) << missing.output;

    // A directory exists under the given name, so a test for existence alone would let it through;
    // it has to be refused by file type.
    fs::create_directories(tmp / "dir.scn");
    BinaryRun dir = runCoachway({"--headless", "--scenario", (tmp / "dir.scn").string()});
    EXPECT_EQ(dir.code, 2);
    EXPECT_NE(dir.output.find("not a regular file"), std::string::npos) << dir.output;
}

TEST_F(RunnerScenarioFile, FirstSceneOutsideTheBuildListIsBadInputAtItsLine) {
    BinaryRun r = play("# first\nscene Elsewhere\nexpect scene Elsewhere\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(where(2) + "scene \"Elsewhere\" is not in the build list"), std::string::npos) << r.output;
}

TEST_F(RunnerScenarioFile, AFailingExpectationExitsOneNamingLineAndTime) {
    BinaryRun r = play(
        "scene Menu\n"
        "at 0.5\n"
        "expect text /Canvas/Title \"Nope\"\n"
        "expect shown /Canvas/Play\n");
    EXPECT_EQ(r.code, 1) << r.output;
    // The title contains quotes, and the message prints them escaped, as they would be written in
    // a scenario.
    EXPECT_NE(r.output.find("[ 0.500] FAIL  expect text /Canvas/Title \"Nope\"  (" + (tmp / "case.scn").string() +
                            ":3): the text is \"Coach \\\"Way\\\"\""),
              std::string::npos) << r.output;
    // The run goes on after a failure, and the summary counts both.
    EXPECT_NE(r.output.find("[ 0.500] pass  expect shown /Canvas/Play"), std::string::npos);
    // The summary repeats the failure with its file, line and time, so it can be located without
    // searching the trace.
    EXPECT_NE(r.output.find("failed: " + (tmp / "case.scn").string() + ":3 at [ 0.500] expect text"), std::string::npos);
    EXPECT_NE(r.output.find("1 passed, 1 failed\n"), std::string::npos) << r.output;
}

TEST_F(RunnerScenarioFile, ObjectsThatCannotActAreFailuresNotBadInput) {
    struct Case {
        std::string line;
        std::string reason;
    };
    // These lines all parse; what is wrong shows only against the loaded Menu scene, hence code 1
    // instead of 2. The list covers a missing object, one in the wrong state, one without the
    // needed component, and an expectation that does not hold.
    const Case cases[] = {
        {"press /Canvas/Nowhere", "no object \"/Canvas/Nowhere\" in scene \"Menu\""},
        {"press /Canvas/Locked", "it is not interactable"},
        {"press /Canvas/Settings/Close", "it is hidden"},
        {"press /Canvas/Title", "/Canvas/Title has no Button"},
        {"expect text /Canvas/Play \"x\"", "/Canvas/Play has no Text"},
        {"enter /Canvas/Settings /Stop1", "/Canvas/Settings is inactive: it gets no contacts"},
        {"expect hidden /Ghost", "no object \"/Ghost\""},
        {"expect pref int Missing 0", "the key is absent"},
        {"expect speed /Bus above 5", "the speed is 0 km/h"},
        {"expect contact enter /Bus /Stop1", "no such contact was reported"},
        {"wait-until shown /Canvas/Settings within 0.3", "it is hidden (gave up after 0.3 s)"},
    };
    for (const Case& c : cases) {
        BinaryRun r = play(c.line + "\n");
        EXPECT_EQ(r.code, 1) << c.line << "\n" << r.output;
        // Failures during play put the place in parentheses before the reason, unlike parse
        // errors, so the search text has "1): " where the other form has "1: ".
        EXPECT_NE(r.output.find("case.scn:1): " + c.reason), std::string::npos) << c.line << "\n" << r.output;
        // Commands such as press and enter count as failed when they cannot act, although they are
        // not expectations.
        EXPECT_NE(r.output.find("0 passed, 1 failed"), std::string::npos) << r.output;
    }
}

TEST_F(RunnerScenarioFile, PassingScenarioExitsZeroWithItsSummary) {
    BinaryRun r = play(
        "expect shown /Canvas/Play\n"
        "wait 0.1\n"
        "expect pref absent TotalCash\n"
        "wait-until scene Menu within 0\n");
    EXPECT_EQ(r.code, 0) << r.output;
    // Commands before any wait run in the first frame, at 0.02; the 0.1 s wait then leads to 0.12.
    EXPECT_NE(r.output.find("[ 0.020] pass  expect shown /Canvas/Play"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[ 0.120] pass  expect pref absent TotalCash"), std::string::npos) << r.output;
    // Four lines give three passes, because a plain wait is not counted and a wait-until is. With
    // "within 0" the condition still gets one check, in the frame where the command is reached.
    EXPECT_NE(r.output.find("3 passed, 0 failed\n"), std::string::npos) << r.output;
}

TEST_F(RunnerScenarioFile, FrameHeaderSetsTheStep) {
    // The wait is not a whole number of 0.05 s frames, so it shows the rounding: a wait never ends
    // early, at 0.15, but at the next frame.
    BinaryRun r = play("frame 0.05\nwait 0.12\nexpect scene Menu\n");
    EXPECT_EQ(r.code, 0) << r.output;
    // 0.05 after the first frame, then three frames: 0.20 is the first time at or past 0.17.
    EXPECT_NE(r.output.find("[ 0.200] pass  expect scene Menu"), std::string::npos) << r.output;
}

} // namespace
