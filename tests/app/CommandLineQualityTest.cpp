// --quality forces the window's picture level for measuring; it is the window's, so
// a headless run refuses it, and a level that is not one of the three is an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineQuality, TheThreeLevelsInAnyCaseAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int quality;  // -1: not given
        const char* error;
    };
    const Case cases[] = {
        {{"--bench-frames", "10", "--autoplay", "city", "5", "--quality", "Low"}, true, 0, ""},
        {{"--scene", "Citymode", "--quality", "medium"}, true, 1, ""},
        {{"--quality=HIGH", "--scene", "Citymode"}, true, 2, ""},
        {{"--scene", "Citymode"}, true, -1, ""},
        {{"--scene", "Citymode", "--quality", "Ultra"}, false, -1, "is not Low, Medium or High"},
        {{"--scene", "Citymode", "--quality", "2"}, false, -1, "is not Low, Medium or High"},
        {{"--scene", "Citymode", "--quality"}, false, -1, "needs a value"},
        {{"--headless", "--scene", "Citymode", "--quality", "Low"}, false, -1, "cannot be combined with --headless"},
        {{"--headless", "--scene", "Citymode", "--fxaa"}, false, -1, "--fxaa sets the window's picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        cw::app::Options o;
        std::string error;
        EXPECT_EQ(cw::app::parseCommandLine(c.args, o, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(o.quality.value_or(-1), c.quality);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(CommandLineQuality, TheHelpNamesIt) {
    EXPECT_NE(cw::app::helpText().find("--quality LEVEL"), std::string::npos);
}

} // namespace
