/*
 * Feeds small scenes, built as JSON text, to checkSceneBounds and compares the messages it returns
 * with the expected ones. The helpers produce fragments that level() joins: the ground is a
 * top-level object in world coordinates, while walls become children of the level and use its
 * local ones. The last test runs the same check over the real scene files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ContentBounds.h"

using cw::app::checkSceneBounds;

namespace {

// One level at x = 500: its route, its play area of 100 x 100 round (0, 50), the
// ground given, and whatever else `extra` adds to the level.
std::string level(const std::string& ground, const std::string& extra = "", bool area = true) {
    // The children list stays open here so that more siblings can follow; the return closes it,
    // then the level, the object list and the scene. Whatever `extra` holds must therefore begin
    // with a comma.
    std::string text = R"({"scene": "T", "objects": [)" + ground + R"(, {"name": "Level", "position": [500, 0, 0],
      "children": [{"name": "AutoRoute", "components": [{"type": "AutoRoute"}]})";
    if (area)
        text += R"(, {"name": "PlayArea", "components": [{"type": "PlayArea", "center": [0, 0, 50],
          "size": [100, 0, 100]}]})";
    return text + extra + "]}]}";
}

// x and z are the centre, w and d full widths. The box is 1 high and centred at -0.5, which puts
// its top at height 0.
std::string ground(float x, float z, float w, float d) {
    return R"({"name": "Ground", "position": [)" + std::to_string(x) + ", -0.5, " + std::to_string(z) +
           R"(], "components": [{"type": "BoxCollider", "size": [)" + std::to_string(w) + ", 1, " +
           std::to_string(d) + "]}]}";
}

// Starts with a comma so it can be appended as `extra`. x is local to the level: 50 lands on the
// world's 550. The box stands from height 0 to 2, and `more` adds fields to its collider.
std::string wall(const char* name, float x, float z, float w, float d, const std::string& more = "") {
    return std::string(R"(, {"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", 1, " +
           std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "size": [)" + std::to_string(w) +
           ", 2, " + std::to_string(d) + "]" + more + "}]}";
}

// The ground reaches x = 550 (world), the level's east edge; everything else goes on.
const std::string kEndsEast = ground(400, 50, 300, 400);

TEST(ContentBounds, EdgesAreClosedByGroundGoingOnOrByWalls) {
    // The 101 m fence runs from z -0.5 to 100.5, past both corners of the edge. FenceA and FenceB
    // first cover 0 to 40 and 60 to 100, and the opening between them is reported as 42 to 58. In
    // the narrower case they end at 48.5 and start again at 51.5, and those 3 m count as closed.
    // The kerb's top is only 0.2 high.
    struct Case {
        const char* what;
        std::string scene;
        std::vector<std::string> errors;  // each a part of one expected message
    } cases[] = {
        {"ground past every edge", level(ground(500, 50, 400, 400)), {}},
        {"the ground ends at the east edge", level(kEndsEast),
         {"scene \"T\": /Level/PlayArea: the east edge is open from (550, 0) to (550, 100)"}},
        {"a wall on that edge", level(kEndsEast, wall("Fence", 50, 50, 0.5f, 101)), {}},
        {"a wall with a coach-wide gap", level(kEndsEast, wall("FenceA", 50, 20, 0.5f, 40) + wall("FenceB", 50, 80, 0.5f, 40)),
         {"the east edge is open from (550, 42) to (550, 58)"}},
        {"a gap narrower than a coach", level(kEndsEast, wall("FenceA", 50, 24, 0.5f, 49) + wall("FenceB", 50, 76, 0.5f, 49)),
         {}},
        {"a trigger is no wall", level(kEndsEast, wall("Gate", 50, 50, 0.5f, 101, R"(, "isTrigger": true)")),
         {"the east edge is open"}},
        {"a kerb too low to hold a coach", level(kEndsEast, R"(, {"name": "Kerb", "position": [50, 0.1, 50],
           "components": [{"type": "BoxCollider", "size": [0.5, 0.2, 101]}]})"),
         {"the east edge is open"}},
        {"a road that leaves the area", level(ground(500, 50, 400, 400), R"(, {"name": "Lost", "components": [
           {"type": "PlayArea", "center": [0, 0, 50], "size": [100, 0, 100], "road": [[0, 0, 0], [0, 0, 120]]}]})"),
         {"scene \"T\": /Level/Lost: its road point (500, 120) lies outside the area"}},
        {"no play area beside the route", level(ground(500, 50, 400, 400), "", false),
         {"scene \"T\": /Level: a driven level with no PlayArea beside its AutoRoute"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> got = checkSceneBounds("T", c.scene);
        // The counts must agree before the loop indexes c.errors, and an unexpected extra message
        // fails here too. The list may be empty when they differ, hence the guard around got[0].
        ASSERT_EQ(got.size(), c.errors.size()) << (got.empty() ? "" : got[0]);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NE(got[i].find(c.errors[i]), std::string::npos) << got[i];
    }
}

// The ground covers x 200 to 600 and z -200 to 200, so it runs on past the other three edges and
// exactly one message is due.
TEST(ContentBounds, ATurnedLevelIsCheckedInItsOwnFrame) {
    // Turned a quarter east, the level's area spans x 500..600, z -50..50 in the world, and
    // its north edge (local z = 100) is the one at x = 600, where the ground stops.
    std::string scene = R"({"scene": "T", "objects": [)" + ground(400, 0, 400, 400) + R"(,
      {"name": "Level", "position": [500, 0, 0], "rotation": [0, 90, 0], "children": [
        {"name": "AutoRoute", "components": [{"type": "AutoRoute"}]},
        {"name": "PlayArea", "components": [{"type": "PlayArea", "center": [0, 0, 50], "size": [100, 0, 100]}]}]}]})";
    std::vector<std::string> got = checkSceneBounds("T", scene);
    ASSERT_EQ(got.size(), 1u);
    // The message names the edge by the level's own axes; in world axes the same edge would be the
    // east one.
    EXPECT_NE(got[0].find("the north edge is open"), std::string::npos) << got[0];
}

TEST(ContentBounds, TheGameContentHasNoOpenEdge) {
    // Every scene of the build list, as --check-content reads them.
    for (const char* scene : {"Gameplay", "GamePlay", "FreeMode", "Citymode", "Gameplay_mode3", "Mazemode", "Parking"}) {
        // Two of the names differ only in the case of one letter, so the spelling must match the
        // file exactly.
        std::string file = std::string(COACHWAY_SOURCE_DIR) + "/content/scenes/" + scene + ".json";
        FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(f, nullptr) << file;
        std::string text;
        char buf[65536];
        // Reads blocks until fread returns 0; append takes n bytes, so a short last block adds
        // nothing stale from the buffer.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
        std::vector<std::string> got = checkSceneBounds(scene, text);
        EXPECT_TRUE(got.empty()) << got.size() << " errors, the first: " << got[0];
        // Keeps the empty error list above from passing on a scene that has no play area to check.
        EXPECT_NE(text.find("\"PlayArea\""), std::string::npos) << scene;
    }
}

} // namespace
