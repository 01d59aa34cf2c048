// The autoplay suite covers every level: the table of levels the build runs (one
// CTest test per level and seed, counted from the scenes' routes when CMake configures)
// matches the levels each mode's manager holds, and each of those levels has exactly
// one route of its mode beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayRun.h"
#include "support/SceneLevels.h"

namespace {

using nlohmann::json;

// The table CMake made the tests from: "mode:levels;...".
std::map<std::string, int> suiteTable() {
    std::map<std::string, int> t;
    std::ifstream file(COACHWAY_AUTOPLAY_TABLE);
    std::string text;
    std::getline(file, text);
    std::istringstream in(text);
    for (std::string entry; std::getline(in, entry, ';');) {
        size_t colon = entry.find(':');
        t[entry.substr(0, colon)] = std::stoi(entry.substr(colon + 1));
    }
    return t;
}

} // namespace

TEST(AutoplayLevelsTest, TheSuiteRunsEveryLevelOfEveryModeAndEachHasOneRoute) {
    std::map<std::string, int> table = suiteTable();
    ASSERT_EQ(table.size(), cw::app::autoplayModes().size()) << "every mode is in the suite";
    for (const cw::app::AutoplayMode& mode : cw::app::autoplayModes()) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(table.count(mode.name));
        json scene = cwtest::sceneJson(COACHWAY_CONTENT_DIR, mode.scene);
        ASSERT_FALSE(scene.is_discarded()) << mode.scene;
        const int levels = cwtest::modeLevels(mode.name);  // free mode is one endless level
        EXPECT_EQ(table[mode.name], levels) << "levels in the suite against levels in scene " << mode.scene;

        std::map<int, int> routes;
        for (const json& o : scene["objects"])
            cwtest::eachComponent(o, [&](const json& c) {
                if (c.value("type", "") == "AutoRoute" && c.value("mode", "") == mode.route) ++routes[c.value("level", 0)];
            });
        for (int n = 0; n < levels; ++n) EXPECT_EQ(routes[n], 1) << "routes for level " << n + 1;
        EXPECT_EQ(static_cast<int>(routes.size()), levels) << "no route for a level that is not there";
    }
}
