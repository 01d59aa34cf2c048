// The scenario parser in-process: words, strings, comments and header lines.
#include <gtest/gtest.h>

#include "app/Scenario.h"

using namespace cw::scenario;

namespace {

// Feeds scenario text straight to the parser and checks the commands, headers and errors that come
// back, with no runner or content involved. Valid text goes through this helper, which reports
// each parse error as a test failure and hands back an empty scenario if there is none, so tests
// check the command count before indexing. Text meant to be wrong goes through errorsOf, which
// returns just the messages.
Scenario parsed(const std::string& text) {
    ParseResult r = parseScenario(text, "t.scn", "/base/dir");
    for (auto& e : r.errors) ADD_FAILURE() << e;
    return r.scenario.value_or(Scenario{});
}

std::vector<std::string> errorsOf(const std::string& text) { return parseScenario(text, "t.scn", "/base").errors; }

TEST(RunnerParse, QuotedArgumentsKeepSpacesHashesAndEscapes) {
    Scenario sc = parsed(
        "press \"/Canvas/Main Menu/Play\"   # a comment after a quoted path\r\n"
        "expect text /A \"50 # of \\\"them\\\"\\n\\\\\"\n"
        "set pref string Key#1 \"\"\n"
        "   # indented comment\n\n");
    // Five lines give three commands: the indented comment and the blank line add none, and the
    // carriage return ending the first line is dropped.
    ASSERT_EQ(sc.commands.size(), 3u);
    EXPECT_EQ(sc.commands[0].path, "/Canvas/Main Menu/Play");
    EXPECT_EQ(sc.commands[0].line, 1);
    // The parser undoes its own escapes after C++ has undone the literal's, leaving 50 # of
    // "them", a line break and one backslash.
    EXPECT_EQ(sc.commands[1].expect.text, "50 # of \"them\"\n\\");
    // A hash inside a word is part of it; the one after the quoted path above follows a space and
    // starts a comment.
    EXPECT_EQ(sc.commands[2].text, "Key#1");
    EXPECT_EQ(sc.commands[2].argText, "");
    // The trace shows a command as it was written, without its comment.
    EXPECT_EQ(sc.commands[0].source, "press \"/Canvas/Main Menu/Play\"");
}

TEST(RunnerParse, HeadersAreReadOnceBeforeTheTimeline) {
    Scenario sc = parsed("scene MainMenu\nframe 0.05\nseed 42\nstore fresh\ncontent ../fixtures/ui\nat 1\n");
    EXPECT_EQ(sc.scene, "MainMenu");
    EXPECT_EQ(sc.sceneLine, 1);
    EXPECT_EQ(sc.frame, 0.05);
    EXPECT_EQ(sc.seed, 42u);
    EXPECT_TRUE(sc.storeFresh);
    // Relative content is resolved against the base directory, and ".." is folded away: /base/dir
    // plus ../fixtures/ui gives /base/fixtures/ui.
    EXPECT_EQ(sc.content, std::filesystem::path("/base/fixtures/ui"));

    // Parsing goes on after a bad line, so one pass yields three errors. A frame of 0.5 is above 0
    // and still refused, so the range has an upper end too.
    auto errors = errorsOf("seed 1\nseed 2\nframe 0.5\ncontent \"\"\n");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "t.scn:2: seed: header \"seed\" given twice");
    EXPECT_NE(errors[1].find("t.scn:3: frame: frame time must be above 0"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("t.scn:4: content:"), std::string::npos) << errors[2];
}

TEST(RunnerParse, WaitUntilTakesAnyExpectationWithOrWithoutTheWordExpect) {
    Scenario sc = parsed("wait-until text /A \"within 2\" within 3\nwait-until expect scene GamePlay within 0.5\n");
    ASSERT_EQ(sc.commands.size(), 2u);
    EXPECT_EQ(sc.commands[0].expect.check, Check::Text);
    // The quoted "within 2" stays one word of text; only the unquoted within sets the deadline.
    EXPECT_EQ(sc.commands[0].expect.text, "within 2");
    EXPECT_EQ(sc.commands[0].seconds, 3);
    EXPECT_EQ(sc.commands[1].expect.check, Check::Scene);
    EXPECT_EQ(sc.commands[1].seconds, 0.5);

    auto errors = errorsOf("wait-until within 3\nwait-until press /A within 3\npress \"a\"b\n");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("t.scn:1: wait-until: missing WHAT"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("t.scn:2: wait-until: unknown expectation \"press\""), std::string::npos) << errors[1];
    // This message has no command name after the line number, because the line fails while being
    // split into words.
    EXPECT_NE(errors[2].find("t.scn:3: a closing \" must be followed by a space"), std::string::npos) << errors[2];
}

TEST(RunnerParse, OptionalArgumentsAndDefaults) {
    Scenario sc = parsed(
        "drive 0.5 -1 for 2\ndrive 0 0 1\nplace /Bus 1 2 3\nplace /Bus 1 2 3 90\n"
        "expect slider /S 0.5\nexpect position /Bus 1 2 3 0.5\nexpect ad \"interstitial\"\nexpect ad \"show top\" 2\n");
    ASSERT_EQ(sc.commands.size(), 8u);
    EXPECT_TRUE(sc.commands[0].hasSeconds);
    // The time after "for" goes to seconds, so the third number keeps its default 0; in "drive 0 0
    // 1" the last word fills that slot instead.
    EXPECT_EQ(sc.commands[0].numbers, (std::vector<double>{0.5, -1, 0}));
    EXPECT_FALSE(sc.commands[1].hasSeconds);
    EXPECT_EQ(sc.commands[1].numbers[2], 1);
    // For place, flag records whether the optional fourth number was given.
    EXPECT_FALSE(sc.commands[2].flag);
    EXPECT_TRUE(sc.commands[3].flag);
    EXPECT_DOUBLE_EQ(sc.commands[4].expect.tolerance, 0.001);
    EXPECT_DOUBLE_EQ(sc.commands[5].expect.tolerance, 0.5);
    EXPECT_FALSE(sc.commands[6].expect.hasCount);
    EXPECT_TRUE(sc.commands[7].expect.hasCount);
    EXPECT_EQ(sc.commands[7].expect.count, 2);
}

} // namespace
