// The content check of the rows levels carry: a route stop volume without its row, a
// row on no stop volume, the pump's pose and poses that do not face along the road are
// errors naming the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerSupport.h"
#include "app/ContentLevels.h"

using namespace cw;
using namespace cw::app;
using cwtest::TempDir;
using cwtest::writeFile;

namespace {

// One route level: a road north from the origin, a stop volume per entry of `stops`
// (tag, its row or "" for none), each with its own pose; `turn` turns the first pose.
std::string routeScene(const std::vector<std::pair<std::string, std::string>>& stops, double turn = 0,
                       double poseX = 2) {
    // The plane is 12 wide and 100 long, centred at z 50, so it covers x from -6 to 6 and z from 0
    // to 100. That is why a `poseX` of 2 lies on the road and 9 lies beside it.
    std::string kids = R"({"name": "Road0", "position": [0, 0, 50], "looks": {"shape": "plane", "size": [12, 0.02, 100]}})";
    std::string poses;
    for (size_t i = 0; i < stops.size(); ++i) {
        const std::string n = std::to_string(i);
        // Stop i and pose i share the same z, 10 + 10 * i, so the second pair stands at 20. With
        // an empty row the volume keeps its trigger collider and gets no second component.
        kids += R"(, {"name": "Stop)" + n + R"(", "tag": ")" + stops[i].first + R"(", "position": [0, 0, )" +
                std::to_string(10 + 10 * i) + R"(], "components": [{"type": "BoxCollider", "isTrigger": true})" +
                (stops[i].second.empty() ? "" : ", " + stops[i].second) + "]}";
        // `turn` reaches Pose0 alone; later poses keep a rotation of 0 and so face along the road.
        poses += std::string(i ? ", " : "") + R"({"name": "Pose)" + n + R"(", "position": [)" + std::to_string(poseX) +
                 ", 0, " + std::to_string(10 + 10 * i) + R"(], "rotation": [0, )" + std::to_string(i ? 0 : turn) +
                 ", 0]}";
    }
    // Poses and Level0 have the same world position, which lets poses, stops and road be written
    // in one set of local coordinates. Move one without the other and each pose leaves the road.
    return R"({"scene": "Gameplay", "objects": [
        {"name": "M", "components": [{"type": "Gamemanger_Lumbrix", "levels": ["/Level0"]}]},
        {"name": "Poses", "position": [400, 0, 1000], "children": [)" + poses + R"(]},
        {"name": "Level0", "position": [400, 0, 1000], "children": [)" + kids + "]}]}";
}

// `more` follows a comma, so it must hold at least one JSON member; an empty string would leave a
// trailing comma in the row.
std::string row(int pose, const std::string& more = R"("passengers": ["/Level0"])") {
    return R"({"type": "RouteStop", "pose": "/Poses/Pose)" + std::to_string(pose) + R"(", )" + more + "}";
}

} // namespace

TEST(ContentLevelsTest, RouteStopRowsAreCheckedPerLevel) {
    const std::string level = "Gameplay.json: route level 1 (/Level0)";
    const std::string drop = R"("group": "/Level0", "then": "Complete")";
    // `turn` is in degrees, and `errors` is the complete expected list, empty for content that
    // passes.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stops;
        double turn, poseX;
        std::vector<std::string> errors;
    };
    // Turns of 8 and 180 degrees lie on either side of what the check tolerates. In the last case
    // both drop-offs are well formed, so the count of 2 is the one complaint expected.
    const std::vector<Case> cases = {
        {"rows on their volumes, poses along the road", {{"parking", row(0)}, {"Drop", row(1, drop)}}, 8, 2, {}},
        {"a volume without its row", {{"parking", row(0)}, {"Drop", ""}}, 0, 2,
         {level + ": /Level0/Stop1 is a \"Drop\" volume with no stop row (RouteStop)"}},
        {"a row on no stop volume", {{"Coin", row(0)}}, 0, 2,
         {level + ": /Level0/Stop0 has a stop row but is no stop volume (tag \"Coin\")"}},
        {"a pose facing back down the road", {{"parking", row(0)}}, 180, 2,
         {level + ": the \"parking\" stop /Level0/Stop0: its pose /Poses/Pose0 is turned 180 degrees from its road "
                  "/Level0/Road0"}},
        {"a pose off the road", {{"parking", row(0)}}, 0, 9,
         {level + ": the \"parking\" stop /Level0/Stop0: its pose /Poses/Pose0 is on no stretch of the level's road"}},
        {"a pump that is not stop pose 9", {{"Pump", row(0, R"("settle": 2)")}}, 0, 2,
         {level + ": the \"Pump\" stop /Level0/Stop0: the pump snaps the bus to stop pose 9 in every level, and this "
                  "pump's pose is number 0"}},
        {"an ending that is none", {{"parking", row(0, R"("passengers": ["/Level0"], "then": "Fly")")}}, 0, 2,
         {level + ": the \"parking\" stop /Level0/Stop0 ends with \"Fly\", which is none of Drive, "
                  "DriveWithVehicleCamera, Complete"}},
        {"a second drop-off, which never runs", {{"Drop", row(0, drop)}, {"Drop", row(1, drop)}}, 0, 2,
         {level + ": 2 \"Drop\" stops, of which only the first runs"}},
    };
    // A fresh folder for each case keeps one case's scene from reaching the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile(dir / "build.json", R"({"scenes": ["Gameplay"], "partial": true})");
        std::string scene = routeScene(c.stops, c.turn, c.poseX);
        writeFile(dir / "scenes/Gameplay.json", scene);
        // The whole vectors are compared, so an extra message or another order fails just as a
        // missing one does.
        EXPECT_EQ(checkLevelRows(Content::open(dir.path())), c.errors);
    }
}

// Comparing with an empty list makes gtest print the offending messages when the game's content
// breaks a rule.
TEST(ContentLevelsTest, TheGamesOwnContentPasses) {
    EXPECT_EQ(checkLevelRows(Content::open(COACHWAY_CONTENT_DIR)), std::vector<std::string>{});
}
