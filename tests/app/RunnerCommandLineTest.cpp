// The coachway binary: options, exit codes, messages, saved-progress files.
#include <gtest/gtest.h>

#include "RunnerSupport.h"

using namespace cwtest;

namespace {

// Runs the coachway executable as a child process and judges it from outside, by its exit code,
// the text it prints and the files it leaves in the data folder. The fixture gives each test a
// temporary folder; scenario() writes a replay file there and play() runs it headless and hands
// back the exit code with the output. Plays within one test share the data folder, so a store
// written by one is still there for the next, which the tests of a fresh store depend on. Exit
// code 0 stands for success, 1 for content that was read and has errors, and 2 for a request that
// was refused or could not start.
struct RunnerBinary : ::testing::Test {
    TempDir tmp;
    // Only a path: the fixture does not create the folder, so a test starts with no saved progress
    // unless it writes some there first.
    fs::path data = tmp / "data";

    fs::path scenario(const std::string& body, const std::string& name = "case.scn") {
        fs::path f = tmp / name;
        writeFile(f, "content " + fixture("ui").string() + "\n" + body);
        return f;
    }
    BinaryRun play(const fs::path& scn, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--scenario", scn.string(), "--data-dir", data.string()};
        // Extra options go after the fixed ones. The parser refuses an option given twice, so a
        // caller can add only options that are not already in the list above.
        args.insert(args.end(), extra.begin(), extra.end());
        return runCoachway(args);
    }
};

TEST_F(RunnerBinary, HelpListsEveryOption) {
    BinaryRun r = runCoachway({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* opt : {"--headless", "--scenario", "--scene", "--seconds", "--frame", "--data-dir", "--content",
                            "--seed", "--fresh", "--check-content", "--version", "--help"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt << " missing from:\n" << r.output;
    EXPECT_EQ(runCoachway({"-h"}).output, r.output);
}

TEST_F(RunnerBinary, BadCommandLinesExitTwoWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each row expects one message. An option that needs a value takes the next argument even if
    // it starts with a dash, so "--seconds" "-1" is reported as a bad number and not as an unknown
    // option "-1".
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--headless", "--scenario"}, "--scenario needs a value"},
        {{"--headless", "--seed", "x1"}, "--seed: \"x1\" is not a whole number"},
        {{"--headless", "--seconds", "-1"}, "--seconds: \"-1\" is not a number"},
        {{"--headless", "--scene", "../etc"}, "not a plain scene name"},
        {{"--headless", "--fresh=yes"}, "--fresh takes no value"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--check-content", "--scenario", "x.scn"}, "cannot be combined"},
        {{"--headless", "--record", "s.scn"}, "--record writes a session played in the window"},
        {{"--record", "s.scn", "--scenario", "x.scn"}, "cannot be combined with --headless, --scenario"},
        {{"--record"}, "--record needs a value"},
    };
    for (const Case& c : cases) {
        BinaryRun r = runCoachway(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// With no display to open, a window run fails at once, whether or not this
// binary has the window built in, and points to the headless runner.
TEST_F(RunnerBinary, WithoutADisplayAWindowRunFailsAndSuggestsHeadless) {
    // runCoachway puts the env text unquoted in front of the binary, so the shell runs `env`,
    // which drops both display variables and then starts coachway. Naming the x11 driver keeps SDL
    // from picking one that needs no display.
    BinaryRun r = runCoachway({"--scene", "Menu", "--content", fixture("ui").string()}, true,
                              "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 2);
    // Which message appears depends on whether the window was built in, so either one passes.
    bool missing = r.output.find("window build is not available") != std::string::npos;
    bool noDisplay = r.output.find("cannot open a window") != std::string::npos;
    EXPECT_TRUE(missing || noDisplay) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
}

// Left to choose, SDL would fall back to a driver that shows nothing and the game would
// run unseen; it must stop at once instead (the timeout catches a run that does not).
TEST_F(RunnerBinary, WithoutADisplayTheWindowDoesNotFallBackToAnInvisibleOne) {
    // SDL_VIDEODRIVER is removed here instead of set, which leaves the choice of driver to SDL. If
    // the run hangs, `timeout` ends it after 20 s with its own exit code 124, and the check for 2
    // fails.
    BinaryRun r = runCoachway({"--scene", "Menu", "--content", fixture("ui").string(), "--data-dir", data.string()}, true,
                              "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20");
    EXPECT_EQ(r.code, 2) << r.output;
    const bool missing = r.output.find("window build is not available") != std::string::npos;
    EXPECT_TRUE(missing || r.output.find("cannot open a window: no display") != std::string::npos) << r.output;
}

// A tiny frame time cannot turn --seconds into hours of stepping.
TEST_F(RunnerBinary, SceneRunPastTheStepLimitIsRefused) {
    // 3000 s at 0.001 s a frame is 3,000,000 frames, above the limit of 2,000,000 that the message
    // names.
    BinaryRun r = runCoachway({"--headless", "--scene", "Menu", "--content", fixture("ui").string(), "--data-dir",
                               data.string(), "--frame", "0.001", "--seconds", "3000"});
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--seconds 3000 passes 2000000 frames of 0.001 s"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("ran scene"), std::string::npos) << r.output;
    // The same frame time for 1 s is only 1000 frames, which shows that the total is limited and
    // not the small frame time itself.
    BinaryRun ok = runCoachway({"--headless", "--scene", "Menu", "--content", fixture("ui").string(), "--data-dir",
                                data.string(), "--frame", "0.001", "--seconds", "1"});
    EXPECT_EQ(ok.code, 0) << ok.output;
}

TEST_F(RunnerBinary, VersionIsPrinted) {
    BinaryRun r = runCoachway({"--version"});
    EXPECT_EQ(r.code, 0);
    // With a start position of 0, rfind can match only at the very beginning, so this is a
    // starts-with test.
    EXPECT_EQ(r.output.rfind("coachway ", 0), 0u) << r.output;
    EXPECT_EQ(r.output.back(), '\n');
    // The first newline is also the last character, so the output is exactly one line.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
}

TEST_F(RunnerBinary, CheckContentPrintsEveryErrorAndFailsOnThem) {
    BinaryRun good = runCoachway({"--check-content", "--content", fixture("ui").string()});
    EXPECT_EQ(good.code, 0) << good.output;
    EXPECT_NE(good.output.find("2 scenes, no errors"), std::string::npos) << good.output;

    BinaryRun bad = runCoachway({"--check-content", "--content", fixture("broken").string()});
    EXPECT_EQ(bad.code, 1);
    // This error and the seven from Unphysical.json and build.json below add up to the 8 in the
    // expected summary; an error added to the fixture changes that total too.
    EXPECT_NE(bad.output.find("Bad.json: /A component 0: unknown script or component \"NoSuchPart\""),
              std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find("Good.json"), std::string::npos);
    // Loadable, but meaningless to play: each named by file, object and field.
    for (const std::string& error : std::vector<std::string>{"Unphysical.json: scene: \"Other\" does not match the file, which holds scene \"Unphysical\"",
                              "Unphysical.json: /Bus position: 3e+38 is beyond 100000 m",
                              "Unphysical.json: /Bus scale: each factor must be above 0",
                              "Unphysical.json: /Bus (Rigidbody).mass: must be above 0",
                              "Unphysical.json: /Bus (BoxCollider).size: each size must be above 0",
                              "Unphysical.json: /Bus (VehicleController).maxspeed: must be above 0 and at most 1000 km/h, not 1e+30",
                              "build.json: scene \"Unphysical\" is listed again at entry 4 (first at entry 3)",
                              "content " + fixture("broken").string() + ": 8 errors"})
        EXPECT_NE(bad.output.find(error), std::string::npos) << error << "\n" << bad.output;

    // A content folder that does not exist gives 2, not the 1 used for content that was read and
    // found wrong.
    EXPECT_EQ(runCoachway({"--check-content", "--content", (tmp / "none").string()}).code, 2);
}

TEST_F(RunnerBinary, SceneRunStepsToTheGivenTimeAndRejectsUnknownScenes) {
    std::string content = fixture("ui").string();
    BinaryRun r = runCoachway({"--headless", "--scene", "Garage", "--seconds", "0.5", "--content", content, "--data-dir",
                         data.string()});
    EXPECT_EQ(r.code, 0) << r.output;
    // The scene is announced with the time of the first frame, 0.020, while the closing line gives
    // the requested 0.5 s as its end time.
    EXPECT_NE(r.output.find("[ 0.020] scene: Garage"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ran scene Garage to [ 0.500]: 0 warnings, 0 errors"), std::string::npos) << r.output;

    BinaryRun missing = runCoachway({"--headless", "--scene", "Nope", "--content", content, "--data-dir", data.string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("scene \"Nope\" is not in the build list"), std::string::npos) << missing.output;
}

TEST_F(RunnerBinary, ContentComesFromTheEnvironmentWhenNotGiven) {
    // An assignment in front of a command sets the variable for that command alone, so it does not
    // reach other tests. The value is quoted here because runCoachway quotes the arguments but
    // inserts the env text as it stands.
    BinaryRun r = runCoachway({"--headless", "--scene", "Garage", "--data-dir", data.string()}, true,
                        "COACHWAY_CONTENT=" + shellQuote(fixture("ui").string()));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene: Garage"), std::string::npos);
}

TEST_F(RunnerBinary, CommandLineWinsOverTheScenarioHeaders) {
    fs::path f = tmp / "headers.scn";
    // Written by hand because scenario() would put in a working content header. Both the content
    // folder and the scene are wrong here, so the expectation can pass only if the options replace
    // them.
    writeFile(f, "content ../nowhere\nscene Nope\nseed 5\nexpect scene Garage\n");
    BinaryRun r = play(f, {"--content", fixture("ui").string(), "--scene", "Garage", "--seed", "9"});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("seed 9"), std::string::npos) << r.output;

    // The same file without the options fails on its own content header, which proves that the
    // headers are read and that the options made the first run pass.
    BinaryRun header = play(f);
    EXPECT_EQ(header.code, 2);
    EXPECT_NE(header.output.find("nowhere"), std::string::npos) << header.output;
}

TEST_F(RunnerBinary, FreshRemovesOnlyTheStoreFile) {
    // The files get names of their own because `first` is played again further down and the
    // default name would have been overwritten by then.
    fs::path first = scenario("set pref int TotalCash 500\n", "first.scn");
    ASSERT_EQ(play(first).code, 0);
    ASSERT_TRUE(fs::exists(data / "progress.db"));
    writeFile(data / "notes.txt", "keep me");
    // This name begins with the store's file name, so a removal that matched by prefix would
    // delete it and fail the check below.
    writeFile(data / "progress.db.damaged-20240101T000000Z", "old");

    // Without --fresh the key survives the run that wrote it.
    fs::path kept = scenario("expect pref int TotalCash 500\n", "kept.scn");
    BinaryRun again = play(kept);
    EXPECT_EQ(again.code, 0) << again.output;

    fs::path absent = scenario("expect pref absent TotalCash\n", "absent.scn");
    BinaryRun fresh = play(absent, {"--fresh"});
    EXPECT_EQ(fresh.code, 0) << fresh.output;
    EXPECT_TRUE(fs::exists(data / "notes.txt"));
    EXPECT_TRUE(fs::exists(data / "progress.db.damaged-20240101T000000Z"));

    // The header does the same as the option.
    ASSERT_EQ(play(first).code, 0);
    // Playing `first` again has put the key back, so the header has something to remove.
    fs::path header = scenario("store fresh\nexpect pref absent TotalCash\n", "header.scn");
    EXPECT_EQ(play(header).code, 0);
}

TEST_F(RunnerBinary, FreshRefusesAFolderInPlaceOfTheStoreFile) {
    // The folder is not empty, so the last check would notice a recursive delete.
    fs::create_directories(data / "progress.db" / "inside");
    BinaryRun r = play(scenario("expect scene Menu\n"), {"--fresh"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("it is not a file"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(data / "progress.db" / "inside"));
}

TEST_F(RunnerBinary, DamagedStoreIsReportedOnTheTraceAndTheRunGoesOn) {
    writeFile(data / "progress.db", std::string(4096, 'x'));
    // The key is first absent, then set and read back in one run, so the store that replaces the
    // damaged one must accept writes at once.
    BinaryRun r = play(scenario("expect pref absent TotalCash\nset pref int TotalCash 3\nexpect pref int TotalCash 3\n"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("] store: "), std::string::npos);
    EXPECT_NE(r.output.find("moved aside"), std::string::npos) << r.output;
}

} // namespace
