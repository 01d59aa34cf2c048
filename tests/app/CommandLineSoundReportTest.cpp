// --sound-report FILE listens to the window: it goes with a scenario, an autoplayed level or a
// scene run, and is refused where there is no window sound to listen to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineSoundReport, WithTheWindowOnly) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--autoplay", "city", "1", "--seconds", "60", "--sound-report", "/tmp/heard.txt"}, ""},
        {{"--scenario", "a.scn", "--sound-report=/tmp/heard.txt"}, ""},
        {{"--scene", "MainMenu", "--seconds", "10", "--sound-report", "heard.txt"}, ""},
        {{"--headless", "--scenario", "a.scn", "--sound-report", "heard.txt"}, "listens to the window"},
        {{"--check-content", "--sound-report", "heard.txt"}, "listens to the window"},
        {{"--record", "s.scn", "--sound-report", "heard.txt"}, "cannot be combined"},
        {{"--scene", "MainMenu", "--sound-report"}, "needs a value"},
        {{"--scene", "MainMenu", "--sound-report", ""}, "printable and not empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        cw::app::Options o;
        std::string error;
        const bool ok = cw::app::parseCommandLine(c.args, o, error);
        EXPECT_EQ(ok, *c.error == '\0') << error;
        if (ok) EXPECT_TRUE(o.soundReport.has_value());
        else EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_NE(cw::app::helpText().find("--sound-report FILE"), std::string::npos);
}

} // namespace
