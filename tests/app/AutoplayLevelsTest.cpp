// The autoplay suite covers every level: the table of levels the build runs (one
// CTest test per level and seed) matches the levels each mode's manager holds, and
// each of those levels has exactly one route of its mode beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayRun.h"

namespace {

using nlohmann::json;

std::map<std::string, int> suiteTable() {
    std::map<std::string, int> t;
    std::istringstream in(COACHWAY_AUTOPLAY_LEVELS);
    for (std::string entry; std::getline(in, entry, ',');) {
        size_t colon = entry.find(':');
        t[entry.substr(0, colon)] = std::stoi(entry.substr(colon + 1));
    }
    return t;
}

json sceneFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(COACHWAY_CONTENT_DIR) / "scenes" / (name + ".json"));
    return json::parse(in, nullptr, false);
}

template <class Fn> void eachComponent(const json& object, const Fn& fn) {
    for (const json& c : object.value("components", json::array())) fn(c);
    for (const json& child : object.value("children", json::array())) eachComponent(child, fn);
}

// How many levels a mode's manager holds: its array of level roots.
struct LevelArray {
    const char* mode;
    const char* manager;
    const char* field;
};
constexpr LevelArray kLevelArrays[] = {
    {"pickup", "GamePlayScript", "Level"},        {"offroad", "Gameplay", "Level"},
    {"mode3", "Gameplay3_Lumbrix", "Level"},      {"city", "GMcity", "levels"},
    {"maze", "Mazemode", "levelz"},               {"parking", "GamePlay_Lumbrix", "levelstwo"},
    {"route", "Gamemanger_Lumbrix", "levels"},
};

} // namespace

TEST(AutoplayLevelsTest, TheSuiteRunsEveryLevelOfEveryModeAndEachHasOneRoute) {
    std::map<std::string, int> table = suiteTable();
    ASSERT_EQ(table.size(), cw::app::autoplayModes().size()) << "every mode is in the suite";
    for (const cw::app::AutoplayMode& mode : cw::app::autoplayModes()) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(table.count(mode.name));
        json scene = sceneFile(mode.scene);
        ASSERT_FALSE(scene.is_discarded()) << mode.scene;

        int levels = 1;  // free mode is one endless level
        for (const LevelArray& a : kLevelArrays)
            if (std::string(a.mode) == mode.name) {
                levels = -1;
                for (const json& o : scene["objects"])
                    eachComponent(o, [&](const json& c) {
                        if (c.value("type", "") == a.manager) levels = static_cast<int>(c.value(a.field, json::array()).size());
                    });
            }
        EXPECT_EQ(table[mode.name], levels) << "levels in the suite against levels in scene " << mode.scene;

        std::map<int, int> routes;
        for (const json& o : scene["objects"])
            eachComponent(o, [&](const json& c) {
                if (c.value("type", "") == "AutoRoute" && c.value("mode", "") == mode.route) ++routes[c.value("level", 0)];
            });
        for (int n = 0; n < levels; ++n) EXPECT_EQ(routes[n], 1) << "routes for level " << n + 1;
        EXPECT_EQ(static_cast<int>(routes.size()), levels) << "no route for a level that is not there";
    }
}
