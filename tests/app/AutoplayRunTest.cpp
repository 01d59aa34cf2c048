// `coachway --autoplay`: its command line, its table and its exit code, on the real
// content (maze level 1 is the shortest level of the game).
#include <gtest/gtest.h>

#include <regex>

#include "RunnerSupport.h"

using namespace cwtest;

// Each row pairs a command line with a fragment its output must contain, so the wording around the
// fragment may change freely. Exit code 2 marks a refused command line, apart from the 1 of a
// level that was not completed.
TEST(AutoplayRun, BadAutoplayCommandLinesExitTwoWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Levels count from 1, so "0" is refused like "2x", whose leading digit is not enough. The
    // "99" row quotes the maze scene's level count and must follow it when levels are added.
    const Case cases[] = {
        {{"--headless", "--autoplay", "bogus"}, "--autoplay: no mode \"bogus\""},
        {{"--headless", "--autoplay", "city", "0"}, "\"0\" is not a level"},
        {{"--headless", "--autoplay", "city", "2x"}, "\"2x\" is not a level"},
        {{"--headless", "--autoplay", "maze", "99"}, "--autoplay maze: no level 99 (the scene has 3)"},
        {{"--headless", "--autoplay", "all", "2"}, "give no LEVEL"},
        {{"--autoplay", "city"}, "--autoplay in the window plays one level: give MODE LEVEL"},
        {{"--headless", "--autoplay", "city", "1", "--scene", "Citymode"}, "cannot be combined"},
        {{"--headless", "--keyboard", "city", "0"}, "--keyboard: \"0\" is not a level"},
        {{"--headless", "--keyboard", "bogus"}, "--autoplay: no mode \"bogus\""},
    };
    for (const Case& c : cases) {
        BinaryRun r = runCoachway(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(AutoplayRun, ACompletedLevelIsARowOfTheTableAndExitsZero) {
    BinaryRun r = runCoachway({"--headless", "--autoplay", "maze", "1", "--seed", "2"}, false);
    EXPECT_EQ(r.code, 0) << r.output;
    // The header is matched with its exact column spacing, while the row below accepts one or more
    // spaces between its values.
    EXPECT_NE(r.output.find("mode     level  outcome       game s    wall s  game/wall"), std::string::npos) << r.output;
    std::smatch m;
    // An assertion, because m[1] is read below: std::stod throws on the empty text of a failed
    // match.
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex(R"(maze +1 +completed +([0-9.]+) +([0-9.]+) +([0-9]+))")))
        << r.output;
    EXPECT_GT(std::stod(m[1]), 10) << "it took game time to drive";
    EXPECT_EQ(r.output.find("the end of its trace"), std::string::npos);
}

TEST(AutoplayRun, ALevelNotOverInTimeExitsOneWithTheEndOfItsTrace) {
    // Three seconds are well short of the more than 10 game seconds the completed run above must
    // take, so the limit is what ends this one.
    BinaryRun r = runCoachway({"--headless", "--autoplay", "maze", "1", "--seconds", "3"}, false);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(maze +1 +timed out +3\.0)"))) << r.output;
    EXPECT_NE(r.output.find("--- maze level 1: timed out, the end of its trace:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: route /"), std::string::npos) << "the driver's notes are in it";
}

// The same table from the keyboard driver, which takes longer than the autoplay driver
// over the same level: it holds keys, a quarter of a second late.
TEST(AutoplayRun, TheKeyboardDriverCompletesALevelSlowerThanTheAutoplayDriver) {
    // A lambda that returns a value cannot use ASSERT macros, so a failed match returns 0 after
    // EXPECT_TRUE has already failed the test.
    auto gameSeconds = [](const std::vector<std::string>& args) {
        BinaryRun r = runCoachway(args, false);
        EXPECT_EQ(r.code, 0) << r.output;
        std::smatch m;
        EXPECT_TRUE(std::regex_search(r.output, m, std::regex(R"(maze +1 +completed +([0-9.]+))"))) << r.output;
        return m.size() > 1 ? std::stod(m[1]) : 0.0;
    };
    const double autoplay = gameSeconds({"--headless", "--autoplay", "maze", "1", "--seed", "2"});
    // Same level and seed as the run before, which leaves the driver as the only difference in the
    // arguments.
    const double keyboard = gameSeconds({"--headless", "--keyboard", "maze", "1", "--seed", "2"});
    EXPECT_GT(keyboard, autoplay);
}
