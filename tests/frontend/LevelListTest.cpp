/*
 * Tests the level lists in small built scenes: how stored progress opens buttons, what a choice
 * sets and loads, and how back returns to the mode panel. Progress is stored in three ways: a
 * count per list, a marker key per level, or the highest level reached. The store is written
 * before open(), because a list reads it as its world starts; then an operation is called and time
 * runs to just before and just past the expected delay. The four marker lists differ in class and
 * field names, so a table of builders and callbacks puts them through shared tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/Levels2_Lumbrix.h"
#include "frontend/Levels3_Lumbrix.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/PickupLevelList.h"
#include "modes/ModeSceneKit.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Takes `active` before `parent`, the reverse of modetest::make, as most objects here sit at the
// root and differ only in being shown or hidden.
ObjectRef make(World& w, const std::string& name, bool active = true, ObjectRef parent = {}) {
    return modetest::make(w, name, parent, active).ref();
}

// A level button as the scene gives it: locked (child 0 shown, not interactable)
// except the first; `marks` children in all (lock, open, done).
ObjectRef levelButton(World& w, const std::string& name, bool open, int marks = 1) {
    // Whether a button is open shows twice, in `interactable` and in the hidden lock. Both are set
    // from the same value because the helpers below check that they agree.
    ObjectRef b = make(w, name);
    b->addComponent<Button>().interactable = open;
    // The order of these calls fixes the child indexes: 0 lock, 1 open, 2 done. marks() reads the
    // children by index, so another order would mix them up.
    make(w, "Lock", !open, b);
    if (marks > 1) make(w, "Open", false, b);
    if (marks > 2) make(w, "Done", false, b);
    return b;
}

bool interactable(const ObjectRef& b) { return b->getComponent<Button>()->interactable; }

// ---- count scheme: LevelSelection (scene "Privicypanel") ----------------------

struct LevelListCountTest : ::testing::Test {
    static constexpr int kButtons = 6;
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    void SetUp() override { LevelSelection::levelNO = 0; }
    void TearDown() override { LevelSelection::levelNO = 0; }

    void open() {
        // Drops the old world first; otherwise make_unique would build the new one while the old
        // one still exists.
        t.reset();
        t = std::make_unique<TestWorld>([](World& w) {
            GameObject& o = w.create("Levels");
            auto& s = o.addComponent<LevelSelection>();
            for (int k = 0; k < kButtons; ++k) {
                const std::string n = std::to_string(k);
                // Even the first button starts locked, with its other two marks hidden, so an O or
                // D comes from the list and not from the scene.
                s.levelbutton.push_back(levelButton(w, "Offroad" + n, false, 3));
                s.levelbtnmode2.push_back(levelButton(w, "City" + n, false, 3));
                s.LEVELBTNMODE3.push_back(levelButton(w, "Maze" + n, false, 3));
            }
            // The mode panel starts hidden and the lists shown, the opposite of what the back
            // buttons must leave.
            s.mood = make(w, "Modes", false);
            s.level = make(w, "OffroadList");
            s.level2 = make(w, "CityList");
            s.level3 = make(w, "MazeList");
            s.LOAD = make(w, "Load", false);
            s.sound = &o.addComponent<AudioSource>();
        });
    }
    LevelSelection& list() { return *t->world.find("/Levels")->getComponent<LevelSelection>(); }
    // "L" locked, "O" open, "D" done, per button, checked against all three marks.
    std::string marks(const std::string& prefix) {
        // The three marks exclude one another, and a button can be pressed in the open and done
        // states. Any other mix gives '?', which no expected string contains.
        std::string out;
        for (int k = 0; k < kButtons; ++k) {
            ObjectRef b = t->world.find("/" + prefix + std::to_string(k));
            const bool lock = b->child(0)->activeSelf(), open = b->child(1)->activeSelf(), done = b->child(2)->activeSelf();
            if (!interactable(b) && lock && !open && !done) out += 'L';
            else if (interactable(b) && !lock && open && !done) out += 'O';
            else if (interactable(b) && !lock && !open && done) out += 'D';
            else out += '?';
        }
        return out;
    }
};

TEST_F(LevelListCountTest, EachListOpensButtonsByItsOwnCount) {
    struct Case {
        int offroad, city, maze;
        const char *wantOffroad, *wantCity, *wantMaze;
    };
    // With a count of n, the buttons before index n are done, the one at n is open and the rest
    // are locked. 2 gives DDOLLL and 5 gives DDDDDO. For 6 there is no button at index 6, so all
    // six are done, and 40 looks the same. -2 matches no index, so not even the first button
    // opens.
    for (Case c : {Case{0, 0, 0, "OLLLLL", "OLLLLL", "OLLLLL"},
                   Case{1, 0, 1, "DOLLLL", "OLLLLL", "DOLLLL"},
                   Case{2, 0, 5, "DDOLLL", "OLLLLL", "DDDDDO"},
                   Case{40, 0, 6, "DDDDDD", "OLLLLL", "DDDDDD"},
                   Case{-2, 0, 0, "LLLLLL", "OLLLLL", "OLLLLL"}}) {
        SCOPED_TRACE("counts " + std::to_string(c.offroad) + "/" + std::to_string(c.maze));
        // Off-road gets its 0 through a missing key and the maze through a stored 0; both must
        // open just the first button.
        if (c.offroad) PrefStore::SetInt("Unlockedlevels", c.offroad);
        else PrefStore::DeleteKey("Unlockedlevels");
        PrefStore::SetInt("Unlockedlevelsmod3", c.maze);
        open();
        EXPECT_EQ(marks("Offroad"), c.wantOffroad);
        EXPECT_EQ(marks("City"), c.wantCity) << "Unlockedlevelsmod2 is never written";
        EXPECT_EQ(marks("Maze"), c.wantMaze);
        EXPECT_EQ(t->warnings(), 0) << "a count past the list only marks the buttons there are";
        EXPECT_TRUE(t->logged(std::to_string(c.offroad)));
    }
}

TEST_F(LevelListCountTest, ChoosingALevelLogsItAndLoadsItsSceneAfterFiveSeconds) {
    struct Case {
        void (LevelSelection::*op)(int);
        const char* event;
        const char* scene;
    };
    for (bool ramOk : {true, false}) {
        // The three operations take the same steps and differ in the event text and the scene they
        // load.
        for (Case c : {Case{&LevelSelection::SelectLevel, "offroad level_no=3", "Gameplay"},
                       Case{&LevelSelection::selectlevelss, "city level_no=3", "Citymode"},
                       Case{&LevelSelection::SELECTMODE3LEVELS, "maze level_no=3", "Mazemode"}}) {
            SCOPED_TRACE(std::string(c.scene) + (ramOk ? " with ads" : " without ads"));
            open();
            t->rec.ads.ram_ok = ramOk;
            (list().*c.op)(3);
            EXPECT_EQ(LevelSelection::levelNO, 3);
            ASSERT_EQ(t->rec.analytics.events.size(), 1u);
            EXPECT_EQ(t->rec.analytics.events[0], c.event);
            EXPECT_TRUE(t->world.find("/Load")->activeSelf());
            EXPECT_TRUE(list().sound->isPlaying());
            EXPECT_EQ(t->rec.ads.count("interstitial"), ramOk ? 1 : 0);
            // With ads on, the choice also puts up the bottom-left banner, next to the
            // interstitial.
            EXPECT_EQ(t->rec.ads.hasBanner(BannerPlace::BottomLeftRect), ramOk);
            t->run(4.96);
            // Opening the list accounts for one request. The level's own must not have come after
            // 4.96 seconds and must be there after 5.02.
            EXPECT_EQ(t->world.scenes().requests().size(), 1u);
            t->run(0.06);
            EXPECT_EQ(t->world.scenes().requests().back(), c.scene);
        }
    }
}

TEST_F(LevelListCountTest, BackButtonsReturnToTheModePanel) {
    struct Case {
        void (LevelSelection::*op)();
        const char* list;
    };
    for (Case c : {Case{&LevelSelection::back, "/OffroadList"}, Case{&LevelSelection::back2, "/CityList"},
                   Case{&LevelSelection::back3, "/MazeList"}}) {
        open();
        // The operation runs twice in one world, first with ads off and then on, so the final
        // total of 1 belongs to the second call.
        t->rec.ads.ram_ok = false;
        (list().*c.op)();
        EXPECT_TRUE(t->world.find("/Modes")->activeSelf());
        EXPECT_FALSE(t->world.find(c.list)->activeSelf()) << c.list;
        EXPECT_EQ(t->rec.ads.count("interstitial"), 0);
        t->rec.ads.ram_ok = true;
        (list().*c.op)();
        EXPECT_EQ(t->rec.ads.count("interstitial"), 1);
    }
}

// ---- marker scheme: the four lists of scene "MainMenu" ---------------------

// The parts the four marker lists share, reached without naming the class.
struct MarkerList {
    const char* name;
    // Start of the marker keys. The button's index, counted from 0, follows it, so the parking
    // list's button at index 2 has the key Levels2.
    const char* prefix;
    // Makes the object List with the script on it and the buttons Level0, Level1 and so on, names
    // the fixture relies on.
    std::function<void(World&, int buttons)> build;
    std::function<void(Script&, int)> select;  // null for the route list (its own test)
    const char* scene;
    // Reads the class's static level number when it is called, so it gives the value after the
    // choice and not the one at table-building time.
    std::function<int()> selected;
};

// The mode panel to go back to, the cash and name labels, three avatars (all shown)
// and three flags (all hidden): every list carries these under the same names.
template <class S>
void playerCardAndBack(World& w, S& s, ObjectRef list) {
    // The fields are matched by name at compile time, so the classes need no common base that
    // declares them. A list class that lacks one of these names does not compile here.
    s.mode_selection = make(w, "Modes", false);
    s.level_selecton = list;
    s.EarningTxt = &w.create("Cash").addComponent<Text>();
    s.user_name = &w.create("UserName").addComponent<Text>();
    for (int i = 0; i < 3; ++i) {
        s.Profile_Pic.push_back(make(w, "Pic" + std::to_string(i)));
        s.Flag_pic.push_back(make(w, "Flag" + std::to_string(i), false));
    }
}

// Serves the classes that call their buttons LevelButton1 and their loading panel lodingpnl. Only
// the button at index 0 starts open.
template <class L>
void buildLevels(World& w, int buttons) {
    GameObject& o = w.create("List");
    auto& s = o.addComponent<L>();
    for (int k = 0; k < buttons; ++k) s.LevelButton1.push_back(levelButton(w, "Level" + std::to_string(k), k == 0));
    // Compiled only for a class that has SELECTEDIMG, so a list without highlights can use the
    // same builder.
    if constexpr (requires { s.SELECTEDIMG; })
        for (int k = 0; k < 2; ++k) s.SELECTEDIMG.push_back(make(w, "Selected" + std::to_string(k)));
    s.lodingpnl = make(w, "Loading", false);
    // The list to close is the script's own object, so back hides List itself.
    playerCardAndBack(w, s, o.ref());
}

// The route list names its buttons and its loading panel differently, so it needs a builder of its
// own.
void buildRoute(World& w, int buttons) {
    GameObject& o = w.create("List");
    auto& s = o.addComponent<LevelSelection_Lumbrix>();
    for (int k = 0; k < buttons; ++k) s.LevelButton.push_back(levelButton(w, "Level" + std::to_string(k), k == 0));
    s.Loading = make(w, "Loading", false);
    playerCardAndBack(w, s, o.ref());
}

// Some tests pick an entry by position, 0 for route, 1 for parking and 2 for mode-3, so the order
// must stay. Each select callback casts to the class that the build beside it adds; paired with
// another builder, that static_cast would be undefined behaviour.
std::vector<MarkerList> markerLists() {
    return {
        {"route", "LevelsTt", buildRoute, nullptr, "Gameplay", [] { return LevelSelection_Lumbrix::LevelNo; }},
        {"parking", "Levels", buildLevels<Levels2_Lumbrix>,
         [](Script& s, int n) { static_cast<Levels2_Lumbrix&>(s).SLevel(n); }, "Parking",
         [] { return Levels2_Lumbrix::LevelNo1; }},
        {"mode-3", "LevelsT", buildLevels<Levels3_Lumbrix>,
         [](Script& s, int n) { static_cast<Levels3_Lumbrix&>(s).SLevel(n); }, "Gameplay_mode3",
         [] { return Levels3_Lumbrix::LevelNo1; }},
        {"city", "Levels4", buildLevels<Levels4_Lumbrix>,
         [](Script& s, int n) { static_cast<Levels4_Lumbrix&>(s).SLevel(n); }, "Citymode",
         [] { return Levels4_Lumbrix::LevelNo4; }},
    };
}

struct LevelListMarkerTest : ::testing::Test {
    static constexpr int kButtons = 8;
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    // The chosen level is static in each class and would carry over into the next test.
    void TearDown() override {
        LevelSelection_Lumbrix::LevelNo = 0;
        Levels2_Lumbrix::LevelNo1 = Levels3_Lumbrix::LevelNo1 = Levels4_Lumbrix::LevelNo4 = 0;
    }
    void open(const MarkerList& l) {
        t.reset();
        t = std::make_unique<TestWorld>([&l](World& w) { l.build(w, kButtons); });
    }
    // Finds the script by its base type, since the class differs from list to list. Tests that
    // need members of one class cast the result themselves.
    Script& list() {
        for (auto& c : t->world.find("/List")->components())
            if (auto* s = dynamic_cast<Script*>(c.get())) return *s;
        throw std::logic_error("no list script");
    }
    ObjectRef button(int k) { return t->world.find("/Level" + std::to_string(k)); }
    std::string openButtons() {
        std::string out;
        for (int k = 0; k < kButtons; ++k) {
            const bool open = interactable(button(k));
            // Checked along with `interactable`, so a string returned without failures vouches for
            // the lock marks too.
            EXPECT_EQ(button(k)->child(0)->activeSelf(), !open) << "lock mark of " << k;
            out += open ? 'O' : 'L';
        }
        return out;
    }
};

TEST_F(LevelListMarkerTest, EmptyStoreKeepsTheSceneState) {
    for (const MarkerList& l : markerLists()) {
        SCOPED_TRACE(l.name);
        PrefStore::SetInt("TotalCash", 350);
        open(l);
        // Without markers the list changes no button: the first is open because the scene made it
        // so.
        EXPECT_EQ(openButtons(), "OLLLLLLL");
        EXPECT_EQ(t->world.find("/Cash")->getComponent<Text>()->text, "350");
        EXPECT_EQ(t->rec.app.sleepTimeout, -1);
        EXPECT_EQ(t->warnings(), 0);
    }
}

TEST_F(LevelListMarkerTest, MarkerOfOneOpensTheButtonAtThatPosition) {
    for (const MarkerList& l : markerLists()) {
        SCOPED_TRACE(l.name);
        // Made anew for each list and gone at the end of the pass, so markers written for one list
        // are not there for the next.
        auto fresh = PrefStore::inMemory();
        const std::string p = l.prefix;
        PrefStore::SetInt(p + "2", 1);
        PrefStore::SetInt(p + "5", 1);
        PrefStore::SetInt(p + "6", 2);         // only 1 opens
        PrefStore::SetInt(p + "03", 1);        // not the key of level 3
        PrefStore::SetInt(p + "7", 1);
        PrefStore::SetInt(p + "40", 1);        // past the list
        open(l);
        // Index 0 is open from the scene, and the markers 2, 5 and 7 open the buttons at those
        // indexes. Index 6 stays locked because its marker is 2, and index 3 because a key ending
        // in 03 is not the one looked up.
        EXPECT_EQ(openButtons(), "OLOLLOLO");
        EXPECT_EQ(t->warnings(), 0);
    }
}

TEST_F(LevelListMarkerTest, ParkingListClearsItsHighlightsOnEachMarker) {
    // The parking list clears its selection highlights whenever it finds a marker.
    open(markerLists()[1]);
    // No marker is stored yet, so the highlights keep the shown state the scene gave them.
    EXPECT_TRUE(t->world.find("/Selected0")->activeSelf());
    PrefStore::SetInt("Levels1", 1);
    open(markerLists()[1]);
    EXPECT_FALSE(t->world.find("/Selected0")->activeSelf());
    EXPECT_FALSE(t->world.find("/Selected1")->activeSelf());
    // Mode-3 keeps them.
    PrefStore::SetInt("LevelsT1", 1);
    open(markerLists()[2]);
    EXPECT_TRUE(t->world.find("/Selected0")->activeSelf());
    // The mode-3 list clears them only when asked to, through this call.
    static_cast<Levels3_Lumbrix&>(list()).Disableallselecters();
    EXPECT_FALSE(t->world.find("/Selected0")->activeSelf());
}

TEST_F(LevelListMarkerTest, RouteListCountsAndPrintsTheOpenButtons) {
    PrefStore::SetInt("LevelsTt1", 1);
    PrefStore::SetInt("LevelsTt4", 1);
    open(markerLists()[0]);
    auto& route = static_cast<LevelSelection_Lumbrix&>(list());
    // The two markers give k 2; the button that the scene opened is not counted. The log shows 0
    // and 1, the value before each increase, and so no 2.
    EXPECT_EQ(route.k, 2);
    EXPECT_TRUE(t->logged("0"));
    EXPECT_TRUE(t->logged("1"));
    EXPECT_FALSE(t->logged("2"));
}

TEST_F(LevelListMarkerTest, EveryFrameShowsPictureFlagAndName) {
    for (const MarkerList& l : markerLists()) {
        SCOPED_TRACE(l.name);
        open(l);
        // Written after open(), so the list must read the store in its frames and not just once at
        // the start.
        PrefStore::SetInt("PIC", 1);
        PrefStore::SetInt("flag", 2);
        PrefStore::SetString("Name", "Dana");
        t->step();
        // The second flag is chosen after the first has been drawn for a frame. Flag2 stays on
        // beside Flag0, whereas the avatars are switched so that only the chosen one shows.
        PrefStore::SetInt("flag", 0);
        t->step();
        EXPECT_FALSE(t->world.find("/Pic0")->activeSelf());
        EXPECT_TRUE(t->world.find("/Pic1")->activeSelf());
        EXPECT_FALSE(t->world.find("/Pic2")->activeSelf());
        EXPECT_TRUE(t->world.find("/Flag0")->activeSelf());
        EXPECT_TRUE(t->world.find("/Flag2")->activeSelf()) << "flags are shown, never hidden";
        EXPECT_EQ(t->world.find("/UserName")->getComponent<Text>()->text, "Dana");
        // The store is shared by the passes of this loop, and a leftover choice would already act
        // in the next list's first frame.
        PrefStore::DeleteKey("PIC");
        PrefStore::DeleteKey("flag");
    }
}

TEST_F(LevelListMarkerTest, ChoosingALevelShowsTheLoadingPanelForAtLeast2Point67Seconds) {
    for (const MarkerList& l : markerLists()) {
        // The route list has no select callback; its delay and its handling of a second press are
        // tested on their own below.
        if (!l.select) continue;
        SCOPED_TRACE(l.name);
        open(l);
        l.select(list(), 4);
        EXPECT_EQ(l.selected(), 4);
        EXPECT_TRUE(t->world.find("/Loading")->activeSelf());
        // 2.64 seconds is just short of the delay and 2.70 just past it. The single request so far
        // is the one from opening the list.
        t->run(2.64);
        EXPECT_EQ(t->world.scenes().requests().size(), 1u);
        t->run(0.06);
        ASSERT_EQ(t->world.scenes().requests().size(), 2u);
        EXPECT_EQ(t->world.scenes().requests().back(), l.scene);
        EXPECT_TRUE(t->world.find("/Loading")->activeSelf());
    }
}

TEST_F(LevelListMarkerTest, BackButtonsReturnToTheModePanel) {
    for (const MarkerList& l : markerLists()) {
        SCOPED_TRACE(l.name);
        for (bool ramOk : {false, true}) {
            open(l);
            t->rec.ads.ram_ok = ramOk;
            // The operation is called by name through the base type, so the loop needs no cast for
            // each class.
            list().callOperation("back");
            EXPECT_TRUE(t->world.find("/Modes")->activeSelf());
            EXPECT_FALSE(t->world.find("/List")->activeSelf());
            EXPECT_EQ(t->rec.ads.count("interstitial"), ramOk ? 1 : 0);
            // Compared as std::string because `name` is a plain character pointer, and == on two
            // of those would compare addresses. Only these two lists log the line.
            const bool third = std::string(l.name) == "mode-3" || std::string(l.name) == "city";
            EXPECT_EQ(t->logged("I M WORKING 3RDBACK"), third);
        }
    }
}

TEST_F(LevelListMarkerTest, AdOperationIsGated) {
    for (const MarkerList& l : markerLists()) {
        open(l);
        // The first call must add nothing, so the total of 1 comes from the second call alone.
        t->rec.ads.ram_ok = false;
        list().callOperation("ad");
        t->rec.ads.ram_ok = true;
        list().callOperation("ad");
        EXPECT_EQ(t->rec.ads.count("interstitial"), 1) << l.name;
    }
}

TEST_F(LevelListMarkerTest, RouteLevelLoadsGameplay2Point6SecondsAfterTheFirstPress) {
    open(markerLists()[0]);
    auto& route = static_cast<LevelSelection_Lumbrix&>(list());
    // Half speed would stretch the delay; SelectLevel() puts the scale back to 1, so the times
    // below are in plain seconds.
    t->world.time().timeScale = 0.5f;
    route.SelectLevel(2);
    EXPECT_EQ(t->world.time().timeScale, 1.0f);
    EXPECT_TRUE(t->world.find("/Loading")->activeSelf());
    EXPECT_EQ(LevelSelection_Lumbrix::LevelNo, 2);
    t->run(1.0);
    // A second press one second into the wait replaces the chosen level and asks for another
    // interstitial, but does not restart the delay.
    route.SelectLevel(5);
    EXPECT_EQ(t->rec.ads.count("interstitial"), 2);
    // Counted from the first press this reaches 2.56 seconds, and the next run 2.62, so the load
    // falls due in between. Counted from the second press it would come only at 3.6.
    t->run(1.56);
    EXPECT_EQ(t->world.scenes().requests().size(), 1u);
    t->run(0.06);
    ASSERT_EQ(t->world.scenes().requests().size(), 2u);
    EXPECT_EQ(t->world.scenes().requests().back(), "Gameplay");
    EXPECT_EQ(LevelSelection_Lumbrix::LevelNo, 5) << "the level chosen last";
    // Reaches 4.62 seconds, well past the 3.6 at which a load from the second press would have
    // come.
    t->run(2.0);
    EXPECT_EQ(t->world.scenes().requests().size(), 2u) << "the second press's call was cancelled";
}

// ---- our pick-up list -------------------------------------------------------

struct LevelListPickupTest : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;

    void open() {
        t.reset();
        t = std::make_unique<TestWorld>([](World& w) {
            GameObject& panel = w.create("PickupList");
            // The script sits on a child of the panel, so hiding the panel also makes the script's
            // object inactive in the hierarchy.
            GameObject& holder = w.create("Script", panel.ref());
            auto& s = holder.addComponent<PickupLevelList>();
            // One button for each level the list knows, so the upper limit in the tests is the
            // list's own and not a shortage of buttons.
            for (int k = 0; k < PickupLevelList::kLevelCount; ++k)
                s.LevelButtons.push_back(levelButton(w, "Level" + std::to_string(k), k == 0));
            s.LevelSelectionPanel = panel.ref();
            s.ModeSelectionPanel = make(w, "Modes", false);
            s.Modeselectionscript = s.ModeSelectionPanel;
            s.LoadingPanel = make(w, "Loading", false);
            s.LoadingSlider = &w.create("Slider").addComponent<Slider>();
            s.LoadingText = &w.create("Percent").addComponent<Text>();
            s.ClickSource = &holder.addComponent<AudioSource>();
        });
    }
    PickupLevelList& list() { return *t->world.find("/PickupList/Script")->getComponent<PickupLevelList>(); }
    int openCount() {
        int n = 0;
        for (int k = 0; k < PickupLevelList::kLevelCount; ++k) {
            ObjectRef b = t->world.find("/Level" + std::to_string(k));
            EXPECT_EQ(b->child(0)->activeSelf(), !interactable(b)) << k;
            if (interactable(b)) {
                // Before button k is counted, n must equal k. If button 2 were locked and button 3
                // open, n would be 2 at k = 3 and this would fail.
                EXPECT_EQ(n, k) << "open buttons come first";
                ++n;
            }
        }
        return n;
    }
};

TEST_F(LevelListPickupTest, OpensLevelsUpToTheHighestReached) {
    struct Case {
        int unlocked;  // -100: key absent
        int open;
    };
    // The stored number is the highest level reached, counted from 0, so 4 opens five buttons. The
    // result is held between 1 and 15: 99 opens all fifteen, while -3 or a missing key still opens
    // the first.
    for (Case c : {Case{-100, 1}, Case{0, 1}, Case{4, 5}, Case{14, 15}, Case{99, 15}, Case{-3, 1}}) {
        SCOPED_TRACE("LevelUnlocked " + std::to_string(c.unlocked));
        if (c.unlocked == -100) PrefStore::DeleteKey("LevelUnlocked");
        else PrefStore::SetInt("LevelUnlocked", c.unlocked);
        open();
        EXPECT_EQ(openCount(), c.open);
    }
}

TEST_F(LevelListPickupTest, ChosenLevelIsStoredAndGamePlayLoadsBehindTheBar) {
    PrefStore::SetInt("LevelUnlocked", 4);
    open();
    list().SelectLevel(3);
    EXPECT_EQ(PrefStore::GetInt("LevelIndex"), 3);
    EXPECT_TRUE(t->world.find("/Loading")->activeSelf());
    // The bar takes three seconds, so 1.5 seconds is 50%. The next run ends at 2.94, still without
    // a request, and the last at 3.04, after the load.
    t->run(1.5);
    EXPECT_EQ(t->world.find("/Percent")->getComponent<Text>()->text, "50%");
    t->run(1.44);
    EXPECT_EQ(t->world.scenes().requests().size(), 1u);
    t->run(0.1);
    ASSERT_EQ(t->world.scenes().requests().size(), 2u);
    // This list loads GamePlay with a capital P, a different scene name from the Gameplay that
    // other lists load.
    EXPECT_EQ(t->world.scenes().requests().back(), "GamePlay");
    EXPECT_EQ(t->world.find("/Percent")->getComponent<Text>()->text, "100%");
}

TEST_F(LevelListPickupTest, LevelsNotReachedOrOutOfRangeAreRefused) {
    PrefStore::SetInt("LevelUnlocked", 4);
    // Stored beforehand as a value none of the refused levels has, so any write by SelectLevel()
    // would show.
    PrefStore::SetInt("LevelIndex", 1);
    open();
    // With 4 as the highest level reached, 5 is the first one refused. 15 is one past the last
    // index, and -1 and 1000 lie far outside the list.
    for (int level : {5, 14, 15, -1, 1000}) {
        list().SelectLevel(level);
        EXPECT_EQ(PrefStore::GetInt("LevelIndex"), 1) << level;
    }
    // Progress alone would now allow level 15, so what refuses it is the limit of fifteen levels,
    // with indexes 0 to 14.
    PrefStore::SetInt("LevelUnlocked", 40);
    list().SelectLevel(15);
    EXPECT_EQ(PrefStore::GetInt("LevelIndex"), 1) << "there is no sixteenth level";
    // Longer than the three seconds a load takes, so one started by a refused choice would have
    // shown up. A refused press makes no click sound either.
    t->run(4);
    EXPECT_FALSE(t->world.find("/Loading")->activeSelf());
    EXPECT_EQ(t->world.scenes().requests().size(), 1u);
    EXPECT_TRUE(t->rec.audio.plays.empty());
}

TEST_F(LevelListPickupTest, ASecondChoiceWhileLoadingIsIgnored) {
    PrefStore::SetInt("LevelUnlocked", 4);
    open();
    list().SelectLevel(2);
    t->run(1.0);
    // Level 4 is unlocked, so it is the running load that turns the choice down. Back is ignored
    // for the same reason, or the panel would close behind the bar.
    list().SelectLevel(4);
    list().BackBtn();
    EXPECT_EQ(PrefStore::GetInt("LevelIndex"), 2);
    EXPECT_TRUE(t->world.find("/PickupList")->activeSelf());
    // Now 3.5 seconds after the first choice: its load has been requested, once, beside the
    // request from opening the list.
    t->run(2.5);
    EXPECT_EQ(t->world.scenes().requests().size(), 2u);
}

TEST_F(LevelListPickupTest, BackReturnsToTheModePanel) {
    open();
    list().BackBtn();
    EXPECT_FALSE(t->world.find("/PickupList")->activeSelf());
    EXPECT_TRUE(t->world.find("/Modes")->activeSelf());
    // One click sound for one accepted press.
    EXPECT_EQ(t->rec.audio.plays.size(), 1u);
}

} // namespace
