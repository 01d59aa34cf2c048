// Scene "Gameplay" with the real content: the level list the player chose decides
// which of its two worlds plays, reloads keep that world, and the other one stays
// out of sight of both managers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/LevelWorlds.h"
#include "modes/offroad/Gameplay.h"
#include "modes/offroad/Player.h"
#include "modes/route/Gamemanger_Lumbrix.h"
#include "modes/route/Main_Buses_Lumbrix.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

// Holds one Gameplay world and its store. The static choices are reset both before and after each
// test, so a test starts from the off-road world, level 0 and vehicle 0 whatever ran earlier. A
// test sets its own choices after construction and before load(), because the scene reads them
// when it starts.
struct GameplayScene {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    GameplayScene() {
        LevelWorlds::routeChosen = false;
        LevelSelection::levelNO = 0;
        LevelSelection_Lumbrix::LevelNo = 0;
        VehicleSelection_Lumbrix::_index = 0;
        cw::Content::open(kContent).attach(t.world);
    }
    ~GameplayScene() {
        LevelWorlds::routeChosen = false;
        LevelSelection::levelNO = 0;
        LevelSelection_Lumbrix::LevelNo = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }
    void load(const char* scene = SceneId::Gameplay) {
        t.world.scenes().load(scene);
        t.step();
    }
    cw::ObjectRef find(const std::string& path) { return t.world.find(path); }
    bool shown(const std::string& path) { return find(path)->activeInHierarchy(); }
    const std::string& scene() { return t.world.scenes().activeName(); }
    int loads() { return t.world.scenes().sceneLoads(); }
    // Checks both roots, since a scene with both worlds active at once would be as wrong as one
    // with the other world.
    bool offroadPlays() { return shown("/Offroad") && !shown("/Route"); }
    bool routePlays() { return shown("/Route") && !shown("/Offroad"); }
    // A scene holding only a level list script, as the menus have it.
    template <class List>
    List& menu() {
        // The returned reference belongs to the Menu scene, so callers use it at once, before
        // SelectLevel leads on to Gameplay and that scene goes away.
        t.world.scenes().registerScene("Menu", [](cw::World& w) { w.create("Lists").addComponent<List>(); });
        load("Menu");
        return *find("/Lists")->getComponent<List>();
    }
};

} // namespace

TEST(LevelWorlds, WithNoChoiceMadeTheOffroadWorldPlays) {
    GameplayScene g;
    PrefStore::SetInt(Keys::LevelCash, 75);
    LevelSelection::levelNO = 1;
    g.load();
    EXPECT_TRUE(g.offroadPlays());
    EXPECT_TRUE(g.shown("/Offroad/Level1"));
    EXPECT_TRUE(g.shown("/Offroad/Vehicles/Coach0"));
    EXPECT_TRUE(Player::instance);
    // The route manager never set itself up: nothing registered, nothing banked.
    EXPECT_FALSE(Gamemanger_Lumbrix::instance);
    // These static instances are set when the route world starts, so empty ones show that its
    // scripts did not run.
    EXPECT_FALSE(Main_Buses_Lumbrix::plyer_instance);
    // The route world would have moved this 75 into the total and removed the key, as the route
    // list test shows.
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 75);
    EXPECT_EQ(g.t.warnings(), 0);
}

TEST(LevelWorlds, TheOffroadListPlaysTheOffroadWorld) {
    GameplayScene g;
    LevelWorlds::routeChosen = true;  // a route level was played before
    g.menu<LevelSelection>().SelectLevel(3);
    EXPECT_FALSE(LevelWorlds::routeChosen);
    // Selecting an off-road level loads Gameplay after a delay, which 5.1 s covers; the route list
    // needs only 2.7 s in its own test.
    g.t.run(5.1);
    ASSERT_EQ(g.scene(), "Gameplay");
    EXPECT_TRUE(g.offroadPlays());
    EXPECT_TRUE(g.shown("/Offroad/Level3"));
    EXPECT_TRUE(g.find("/Offroad/Gameplay")->getComponent<Gameplay>());
    EXPECT_FALSE(Gamemanger_Lumbrix::instance);
    // Tag searches see only the live world's vehicle.
    EXPECT_EQ(g.t.world.findWithTag("Player")->path(), "/Offroad/Vehicles/Coach0");
}

TEST(LevelWorlds, TheRouteListPlaysTheRouteWorld) {
    GameplayScene g;
    PrefStore::SetInt(Keys::TotalCash, 1000);
    PrefStore::SetInt(Keys::LevelCash, 75);
    // A vehicle other than the default 0 shows that the choice reaches the route world: Coach2 has
    // to appear.
    VehicleSelection_Lumbrix::_index = 2;
    g.menu<LevelSelection_Lumbrix>().SelectLevel(4);
    EXPECT_TRUE(LevelWorlds::routeChosen);
    g.t.run(2.7);
    ASSERT_EQ(g.scene(), "Gameplay");
    EXPECT_TRUE(g.routePlays());
    EXPECT_TRUE(g.shown("/Route/Level4"));
    EXPECT_TRUE(g.shown("/Route/Buses/Coach2"));
    // The 75 from the last level is added to the 1000, giving 1075, and its key is deleted so that
    // it cannot be banked twice.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 1075);
    EXPECT_FALSE(PrefStore::HasKey(Keys::LevelCash));
    // The off-road manager and vehicles never set themselves up.
    EXPECT_FALSE(Player::instance);
    EXPECT_FALSE(g.shown("/Offroad/Vehicles/Coach2"));
    EXPECT_EQ(g.t.world.findWithTag("Player")->path(), "/Route/Buses/Coach2");
    const int menuWarnings = g.t.warnings();  // the bare list has no pictures to show
    g.t.run(1);
    EXPECT_EQ(g.t.warnings(), menuWarnings);
}

TEST(LevelWorlds, RestartAndNextKeepTheWorld) {
    {
        GameplayScene g;
        LevelWorlds::routeChosen = true;
        LevelSelection_Lumbrix::LevelNo = 1;
        g.load();
        ASSERT_TRUE(g.routePlays());
        // Loads are counted from here, so each button press below must add exactly one.
        const int before = g.loads();
        Gamemanger_Lumbrix::instance->Restart();
        g.t.run(2.7);
        EXPECT_EQ(g.loads(), before + 1);
        EXPECT_TRUE(g.routePlays());
        EXPECT_TRUE(g.shown("/Route/Level1"));
        // The instance is read again after the reload, because the earlier manager belonged to the
        // scene that has been replaced.
        Gamemanger_Lumbrix::instance->Next();
        g.t.run(3.1);
        EXPECT_EQ(g.loads(), before + 2);
        EXPECT_TRUE(g.routePlays());
        EXPECT_TRUE(g.shown("/Route/Level2"));
    }
    {
        // The first fixture is gone by now and has reset the static choices, so routeChosen is
        // false and the off-road world plays.
        GameplayScene g;
        LevelSelection::levelNO = 5;
        g.load();
        ASSERT_TRUE(g.offroadPlays());
        const int before = g.loads();
        g.find("/Offroad/Gameplay")->getComponent<Gameplay>()->Retsart();
        g.t.run(3.1);
        EXPECT_EQ(g.loads(), before + 1);
        EXPECT_TRUE(g.offroadPlays());
        // Looked up again for the same reason as the route manager: the reload built a new
        // Gameplay component.
        g.find("/Offroad/Gameplay")->getComponent<Gameplay>()->Next();
        g.t.run(4.1);
        EXPECT_EQ(g.loads(), before + 2);
        EXPECT_TRUE(g.offroadPlays());
        // Next must go from level 5 to level 6, so the level number has to survive the restart in
        // between.
        EXPECT_TRUE(g.shown("/Offroad/Level6"));
    }
}
