// The replay line `autoplay within S`: the driver takes the wheel until the level is
// won (a pass), lost, or S seconds are up (a failure); the lines after it run on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "PlayText.h"
#include "RunnerSupport.h"

using namespace cw::app;
namespace scenario = cw::scenario;
using cwtest::fixture;
using cwtest::TempDir;
using cwtest::Played;
using cwtest::playText;
using cwtest::has;

namespace {

// The "autoplay" fixture content is used, so the scene names in these replays (Bay, NoRoute) must
// exist there. The temporary folder goes when this returns; the Played result holds its own copy
// of the trace and failures.
Played play(const std::string& text) {
    TempDir tmp;
    RunnerConfig config;
    config.content = fixture("autoplay");
    return playText(config, text, "autoplay.scn", tmp.path());
}

} // namespace

// The expect line stands after autoplay, so exit code 0 needs both a drive that ends in time and a
// position check that passes afterwards.
TEST(AutoplayReplay, TheDriverDrivesToTheBayAndTheReplayGoesOnAfterIt) {
    Played p = play("scene Bay\nframe 0.05\nautoplay within 60\nexpect position /Bus 0 1.5 60 1.5\n");
    EXPECT_EQ(p.code, 0) << p.trace;
    EXPECT_TRUE(p.failures.empty());
    EXPECT_TRUE(has(p, "autoplay: halt at point 2 done")) << p.trace;
    EXPECT_TRUE(has(p, "contact: enter /Bus /Bay")) << "the bay was reached by driving";
}

// The same scene gets 3 s where the test above allows 60, so the limit is what fails it. The size
// of failures is asserted first because failures[0] is read next.
TEST(AutoplayReplay, ALevelNotOverInTimeOrWithoutARouteFails) {
    Played late = play("scene Bay\nframe 0.05\nautoplay within 3\n");
    EXPECT_EQ(late.code, 1);
    ASSERT_EQ(late.failures.size(), 1u);
    EXPECT_NE(late.failures[0].find("the level was not over after 3 s"), std::string::npos) << late.failures[0];

    // A scene without a route fails with its own message, not the time-out one.
    Played none = play("scene NoRoute\nframe 0.05\nautoplay within 2\n");
    EXPECT_EQ(none.code, 1);
    ASSERT_EQ(none.failures.size(), 1u);
    EXPECT_NE(none.failures[0].find("no route to drive in scene \"NoRoute\""), std::string::npos) << none.failures[0];
}

// Only the parser runs here. Both -1 and 4000 are out of range, while 90 is accepted and kept as
// the command's seconds.
TEST(AutoplayReplay, TheLineNeedsWithinAndATimeInRange) {
    TempDir tmp;
    for (const char* bad : {"autoplay\n", "autoplay 5\n", "autoplay within -1\n", "autoplay within 4000\n"}) {
        scenario::ParseResult r = scenario::parseScenario(bad, "t.scn", tmp.path());
        EXPECT_FALSE(r.scenario) << bad;
        EXPECT_FALSE(r.errors.empty()) << bad;
    }
    scenario::ParseResult ok = scenario::parseScenario("autoplay within 90\n", "t.scn", tmp.path());
    ASSERT_TRUE(ok.scenario);
    ASSERT_EQ(ok.scenario->commands.size(), 1u);
    EXPECT_EQ(ok.scenario->commands[0].seconds, 90);
}
