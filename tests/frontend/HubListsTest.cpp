// Every level button of the second hub leads to something its scene has: an off-road or
// maze level, or a city level time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "modes/city/GMcity.h"
#include "modes/maze/Mazemode.h"
#include "modes/offroad/Gameplay.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

// Loads `scene` and reads one number from it.
int inScene(const std::string& scene, const std::function<int(cw::World&)>& read) {
    // Each read gets an empty store and a world of its own, so no scene or saved progress carries
    // over between the counts.
    auto store = PrefStore::inMemory();
    cwtest::TestWorld t;
    cw::Content::open(kContent).attach(t.world);
    t.world.scenes().load(scene);
    t.step();
    return read(t.world);
}

// Counts Level1, Level2 and so on up to the first gap, so a list with Level1, Level2 and Level4
// gives 2. A missing list gives -1, which no level count can equal.
int buttons(cw::World& w, const std::string& list) {
    cw::ObjectRef root = w.find(list);
    int n = 0;
    while (w.find(list + "/Level" + std::to_string(n + 1))) ++n;
    return root ? n : -1;
}

} // namespace

TEST(HubLists, OneButtonPerLevelTheModesSceneHas) {
    const int offroad = inScene(SceneId::Gameplay, [](cw::World& w) {
        return w.find("/Offroad/Gameplay")->getComponent<Gameplay>()->Level.size();
    });
    const int cityTimes = inScene(SceneId::Citymode, [](cw::World& w) {
        return w.find("/GMcity")->getComponent<GMcity>()->levelTime.size();
    });
    const int maze = inScene(SceneId::Mazemode, [](cw::World& w) {
        int n = 0;
        // Searches the whole scene instead of relying on a path; without a Mazemode, n stays 0.
        w.forEachObject([&](cw::GameObject& o) {
            if (auto m = o.getComponent<Mazemode>()) n = m->levelz.size();
        });
        return n;
    });
    // Equal counts would also hold if the hub and the scene had shrunk together, so the off-road
    // list gets a lower bound; the maze check at the end rules out 0 on both sides.
    EXPECT_GE(offroad, 11);
    EXPECT_EQ(inScene("Privicypanel", [](cw::World& w) { return buttons(w, "/Canvas/Hub/OffroadLevels"); }), offroad);
    EXPECT_EQ(inScene("Privicypanel", [](cw::World& w) { return buttons(w, "/Canvas/Hub/CityLevels"); }), cityTimes);
    EXPECT_EQ(inScene("Privicypanel", [](cw::World& w) { return buttons(w, "/Canvas/Hub/MazeLevels"); }), maze);
    EXPECT_GT(maze, 0);
}
