// Every level of scene "Gameplay", played through its tagged volumes in road order
// as a player reaches them: each ends on its complete panel without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/LevelWorlds.h"
#include "modes/offroad/Gameplay.h"
#include "modes/route/Gamemanger_Lumbrix.h"
#include "modes/route/Main_Buses_Lumbrix.h"
#include "modes/route/RouteModeFixture.h"
#include "platform/Components.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;
// Each wait below is cut into frames of this length, so the 0.1 s wait after a simple volume is
// two frames.
constexpr double kFrame = 0.05;  // timings are checked elsewhere; here only the ending matters

// Opens the real Gameplay scene from the shipped content with a chosen mode, level and vehicle.
// The store is declared before the world, so it is built first and destroyed last and the world
// never outlives it.
struct Levels {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    // The choices are statics, so they are set before the scene is loaded, and the one step then
    // enters it. Just the chosen mode's level number is written; the other keeps the 0 that the
    // previous fixture's destructor left.
    Levels(bool route, int level, int vehicle = 0) {
        LevelWorlds::routeChosen = route;
        (route ? LevelSelection_Lumbrix::LevelNo : LevelSelection::levelNO) = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        cw::Content::open(kContent).attach(t.world);
        t.world.scenes().load(SceneId::Gameplay);
        t.step(kFrame);
    }
    // Statics outlive the fixture, so they go back to their defaults here. Without this a route
    // level chosen in one test would still be chosen when the next test starts.
    ~Levels() {
        LevelWorlds::routeChosen = false;
        LevelSelection::levelNO = 0;
        LevelSelection_Lumbrix::LevelNo = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }
    cw::ObjectRef find(const std::string& path) { return t.world.find(path); }
    // The found object is used without a check, so the path must exist in the scene. A hidden
    // parent makes this false even when the object itself is switched on.
    bool shown(const std::string& path) { return find(path)->activeInHierarchy(); }
    void run(double s) { t.run(s, kFrame); }
    bool press(const std::string& path) { return find(path)->getComponent<cw::Button>()->click(); }
    // The level's volumes with one of `tags`, in road order.
    std::vector<cw::ObjectRef> volumes(const std::string& level, const std::set<std::string>& tags) {
        std::vector<cw::ObjectRef> out;
        cw::ObjectRef root = find(level);
        // Looks at direct children alone and keeps their order, so a level's volumes have to stand
        // directly under its root, in the order the road meets them. A volume nested deeper would
        // not be visited.
        for (int i = 0; i < root->childCount(); ++i)
            if (tags.count(root->child(i)->tag())) out.push_back(root->child(i));
        return out;
    }
    std::string firstWarning() { return t.warningLines().empty() ? "" : t.warningLines().front(); }
};

// Tags whose volumes start a long scene, for which the off-road test waits 21 s. Each of them is
// also in that test's own tag set; a tag added here alone would never be visited, and one added
// there alone would get a short wait.
const std::set<std::string> kCuts = {"l__9", "L2DUST", "L2CAMEND", "L4endcam", "l_6anim",
                                     "L__8CAM", "vilage", "l_10cam", "tenlevel"};

} // namespace

// Sends the coach into each tagged volume by hand instead of driving it, answers the panels and
// door buttons that come up, and then expects the complete panel. The number of levels comes from
// the scene, so a newly added level is tested without a change here.
TEST(GameplayLevels, EveryOffroadLevelPlaysToItsEnd) {
    int count = 0;
    {
        // The probe lives in its own block so that its destructor has reset the statics before the
        // first level's fixture sets them.
        Levels probe(false, 0);
        count = probe.find("/Offroad/Gameplay")->getComponent<Gameplay>()->Level.size();
    }
    EXPECT_GE(count, 11);  // one per button of the hub's list
    const std::set<std::string> tags = {"1sttrigger", "dropp", "filling", "comp", "fuel", "coin", "gift",
                                        "diamond", "heart", "l__9", "L2DUST", "L2CAMEND", "L4endcam", "l_6anim",
                                        "L__8CAM", "vilage", "l_10cam", "tenlevel"};
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("off-road level " + std::to_string(level));
        Levels g(false, level);
        const std::string root = "/Offroad/Level" + std::to_string(level);
        g.run(16);  // the openings of levels 0 and 4
        ASSERT_TRUE(g.shown("/Offroad/Vehicles/Coach0"));
        cw::ObjectRef car = g.find("/Offroad/Vehicles/Coach0");
        for (cw::ObjectRef v : g.volumes(root, tags)) {
            const std::string tag = v->tag();
            // The contact is sent straight to the objects, without asking whether the volume is
            // active or its collider enabled. The test therefore covers what each volume does, not
            // whether the coach can reach it.
            g.t.world.sendTriggerEnter(car, v);
            // A fuel volume opens a panel that the player must answer, and after the purchase and
            // the exit it has to be gone. The continue skips the timed wait and the door buttons.
            if (tag == "fuel") {
                EXPECT_TRUE(g.shown("/Offroad/Canvas/fuelpanel"));
                EXPECT_TRUE(g.press("/Offroad/Canvas/fuelpanel/Fuel500"));
                g.t.world.sendTriggerExit(car, v);
                EXPECT_FALSE(g.shown("/Offroad/Canvas/fuelpanel"));
                continue;
            }
            // The wait has to outlast what the volume starts: 21 s for a cut scene, 9.5 s for a
            // pick-up or drop stop, 0.1 s for the rest. With too short a wait the next volume
            // would be entered while the last one is still playing.
            g.run(kCuts.count(tag) ? 21 : tag == "1sttrigger" || tag == "dropp" ? 9.5 : 0.1);
            // A stop goes on only once its door is closed, so the button is pressed whenever it is
            // showing, and the driving controls must be back within 3 s.
            if (g.shown("/Offroad/Canvas/doorclosebtn")) {
                EXPECT_TRUE(g.press("/Offroad/Canvas/doorclosebtn"));
                g.run(3);
                EXPECT_TRUE(g.shown("/Offroad/Canvas/Ui")) << "driving again after " << v->path();
            }
            // No wait follows this press: the next volume's wait, or the 11 s after the loop,
            // covers what it starts.
            if (g.shown("/Offroad/Canvas/dropdoorclosebtn")) {
                EXPECT_TRUE(g.press("/Offroad/Canvas/dropdoorclosebtn"));
            }
        }
        g.run(11);
        EXPECT_TRUE(g.shown("/Offroad/Canvas/CompletePanel"));
        // Exactly one report is expected, so a level that completes twice fails here even though
        // its panel looks right.
        EXPECT_EQ(g.t.rec.analytics.count("completed_offroad level_no=" + std::to_string(level)), 1);
        EXPECT_FALSE(g.t.logged("Level fail"));
        EXPECT_EQ(g.t.warnings(), 0) << g.firstWarning();
    }
}

TEST(GameplayLevels, EveryRouteLevelPlaysItsStopsToTheEnd) {
    const std::set<std::string> tags = {"parking", "Drop", "Drop1", "Pump", "Coin"};
    int count = 0;
    {
        Levels probe(true, 0);
        // The manager is reached through its static instance, so the list is read while the
        // probe's scene still exists.
        count = Gamemanger_Lumbrix::instance->levels.size();
    }
    EXPECT_GE(count, 15);
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("route level " + std::to_string(level));
        Levels g(true, level);
        const std::string root = "/Route/Level" + std::to_string(level);
        ASSERT_TRUE(g.shown(root));
        // Each level opens with its own instruction panel, which is closed by its button before
        // the first stop, as a player would do.
        EXPECT_TRUE(g.press("/Route/Canvas/Instructions/Ins" + std::to_string(level) + "/OkButton"));
        cw::ObjectRef bus = g.find("/Route/Buses/Coach0");
        int coins = 0;
        for (cw::ObjectRef v : g.volumes(root, tags)) {
            const bool coin = v->tag() == "Coin";
            // The flag adds 1 for a coin and 0 for a stop, so the expected cash follows the
            // scene's own volumes. With three coins in a level, LevelCash must be 75.
            coins += coin;
            g.t.world.sendTriggerEnter(bus, v);
            g.run(coin ? 0.2 : 19);
        }
        g.run(3);
        EXPECT_TRUE(g.shown("/Route/Canvas/CompletePanel"));
        EXPECT_EQ(PrefStore::GetInt(indexedKey(Keys::Prefix::LevelsTt, level)), 1);
        EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 25 * coins);
        EXPECT_GE(coins, 2);
        EXPECT_EQ(g.t.warnings(), 0) << g.firstWarning();
    }
}

// The stop rows written beside the route levels give the rules' stop tables, number
// for number, once the scripts have numbered them.
TEST(GameplayLevels, TheRouteStopRowsGiveTheRulesStopTables) {
    Levels g(true, 0);
    Gamemanger_Lumbrix& gm = *Gamemanger_Lumbrix::instance;
    // The rules' tables refer to these lists by index, so each list must be at least as long as
    // the rules need. Longer lists are accepted.
    EXPECT_GE(gm.MIDPOS.size(), routetest::kPoses);
    EXPECT_GE(gm.Pasengers.size(), routetest::kPassengers);
    EXPECT_GE(gm.OtherParking.size(), routetest::kShown);
    EXPECT_GE(Main_Buses_Lumbrix::plyer_instance->Downs.size(), routetest::kGroups);
    RouteStopTables t = collectRouteStops(gm.levels);
    EXPECT_TRUE(t.problems.empty());
    const std::vector<routetest::StopRow>& rules = routetest::stopRows();
    // Stops the test before the loop can read past the collected rows. Extra rows at the end are
    // allowed, but the first ones must match the rules in order.
    ASSERT_GE(t.rows.size(), rules.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        const routetest::StopRow& want = rules[i];
        const RouteStopTables::Row& got = t.rows[i];
        SCOPED_TRACE("level " + std::to_string(want.level) + " " + want.tag);
        EXPECT_EQ(got.level, want.level);
        EXPECT_EQ(got.tag, want.tag);
        EXPECT_EQ(got.pose, want.pose);
        // For a pump the level, tag and pose are compared and nothing more; the passenger, door
        // and follow-up columns are skipped.
        if (got.tag == "Pump") continue;
        EXPECT_FLOAT_EQ(got.settle, want.settle);
        EXPECT_EQ(got.passengers, want.passengers);
        EXPECT_EQ(got.group, want.group);
        EXPECT_FLOAT_EQ(got.doorOpen, want.doorOpen);
        EXPECT_EQ(got.shown, want.shown);
        EXPECT_FLOAT_EQ(got.afterClose, want.afterClose);
        RouteThen then{};
        // The rules hold the follow-up as text, so it is parsed before the comparison. If parsing
        // fails the test ends here, as comparing the zero value would prove nothing.
        ASSERT_TRUE(parseRouteThen(want.then, then));
        EXPECT_EQ(got.then, then);
    }
    // What the rules never call still stands in its level.
    EXPECT_TRUE(gm.Pasengers[2]->path().starts_with("/Route/Level0/"));
    EXPECT_TRUE(gm.Pasengers[28]->path().starts_with("/Route/Level11/"));
    EXPECT_TRUE(gm.OtherParking[2]->path().starts_with("/Route/Level1/"));
    EXPECT_EQ(g.t.warnings(), 0) << g.firstWarning();
}

// Off-road level 1 is used because it has no opening to wait for, so half a second is enough. The
// off-road checks are finished before the route world is built, since its constructor overwrites
// the statics while the first world is still alive.
TEST(GameplayLevels, EveryVehicleSetsUpInBothWorlds) {
    for (int v = 0; v < 5; ++v) {
        SCOPED_TRACE("vehicle " + std::to_string(v));
        const std::string name = "Coach" + std::to_string(v);
        Levels offroad(false, 1, v);
        offroad.run(0.5);
        EXPECT_TRUE(offroad.shown("/Offroad/Vehicles/" + name));
        EXPECT_TRUE(offroad.shown("/Offroad/Canvas/Ui/Default" + std::to_string(v)));
        EXPECT_EQ(offroad.t.warnings(), 0) << offroad.firstWarning();
        Levels route(true, 0, v);
        route.run(0.5);
        EXPECT_TRUE(route.shown("/Route/Buses/" + name));
        EXPECT_TRUE(route.shown("/Route/Buses/" + name + "/CameraButton"));
        EXPECT_EQ(route.t.warnings(), 0) << route.firstWarning();
    }
}

// Each off-road level on its own terrain, road texture and sky, with the information
// button after the start only where the level has one.
TEST(GameplayLevels, EachOffroadLevelsTerrainSkyAndInformationButton) {
    struct Row {
        int level;
        const char* terrain;
        const char* road;  // "" keeps the scene's own
        bool snow;
        bool info;
    };
    const Row rows[] = {{0, "maintexture", "mainroad", false, false},  {1, "deserttexture", "mainroad", false, false},
                        {2, "terraintexture", "snow", true, false},    {3, "rockterrain", "", false, false},
                        {4, "rocktern2", "", false, false},             {5, "maintexture", "mainroad", false, true},
                        {6, "maintexture", "mainroad", false, false},  {7, "maintexture", "mainroad", false, false},
                        {8, "maintexture", "mainroad", false, true},   {9, "maintexture", "mainroad", false, true},
                        {10, "maintexture", "mainroad", false, false}};
    const char* terrains[] = {"maintexture", "deserttexture", "terraintexture", "rockterrain", "rocktern2"};
    for (const Row& r : rows) {
        SCOPED_TRACE("off-road level " + std::to_string(r.level));
        Levels g(false, r.level);
        // All five terrains are checked for each level, not just the wanted one, so a second
        // terrain left showing also fails. For level 2 that means terraintexture alone, together
        // with the snow part and the snow sky.
        for (const char* t : terrains)
            EXPECT_EQ(g.shown(std::string("/Offroad/Terrain/") + t), std::string(t) == r.terrain) << t;
        EXPECT_EQ(g.shown("/Offroad/Terrain/snowpart"), r.snow);
        Gameplay& gm = *g.find("/Offroad/Gameplay")->getComponent<Gameplay>();
        EXPECT_EQ(g.t.world.scenes().looks().texture(gm.road).name, r.road);
        EXPECT_EQ(g.t.world.scenes().looks().skybox.name, r.snow ? "skysnow" : "");
        g.run(16);  // past the openings of levels 0 and 4
        // The information button is judged after the start press, so a failed press ends the test
        // instead of giving a misleading result below.
        ASSERT_TRUE(g.press("/Offroad/Canvas/startbtnnn"));
        EXPECT_EQ(g.shown("/Offroad/Canvas/INFO"), r.info);
        if (r.info) {
            EXPECT_TRUE(g.press("/Offroad/Canvas/INFO"));
            EXPECT_TRUE(g.shown("/Offroad/Canvas/Instructions/Instruction" + std::to_string(r.level)));
        }
        EXPECT_EQ(g.t.warnings(), 0) << g.firstWarning();
    }
}
