/*
 * Puts two menu screens into simulated worlds, calls the methods behind their buttons directly,
 * and checks what follows. Results are read from object visibility, preferences, and the clicks,
 * scene requests and analytics events that the recording services collect. A preference store has
 * to exist before the world is built, because the screens read or write preferences while
 * starting. Panel switches are checked straight after the call, while timed effects need the world
 * to be stepped or run first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/ModeSelection.h"
#include "frontend/Modeselection1_Lumbrix.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Returns a reference instead of the object because the screens' panel fields hold references.
// Passing false makes a panel start hidden, so that a later check for shown proves the screen
// opened it.
ObjectRef make(World& w, const std::string& name, bool active = true) {
    GameObject& o = w.create(name);
    o.setActive(active);
    return o.ref();
}

// ModeSelection on "Modes", which is also its panel, with a loading bar.
struct ModeSelectionTest : ::testing::Test {
    // Must stay declared before the world: members are built in order, and the screen's start
    // already writes preferences while the world is being constructed. Destruction runs in
    // reverse, so the store also outlives the screen.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    TestWorld t{[](World& w) {
        GameObject& modes = w.create("Modes");
        auto& click = modes.addComponent<AudioSource>();
        click.clip = AudioClip{"click"};
        auto& m = modes.addComponent<ModeSelection>();
        m.ClickSource = &click;
        m.ModeSelectionPanel = modes.ref();
        m.Modeselectionscript = modes.ref();
        m.LoadingPanel = make(w, "Loading", false);
        m.LoadingSlider = &w.create("Slider").addComponent<Slider>();
        m.LoadingText = &w.create("Percent").addComponent<Text>();
        m.VehicleSelecionPanel = make(w, "Garage", false);
        m.Vehicleselectionscript = make(w, "GarageScript", false);
        m.LevelSelectionPanel = make(w, "PickupList", false);
        m.Levelselectionscript = make(w, "PickupScript", false);
        m.SubModesPanel = make(w, "SubModes", false);
        m.subModeSelectionScript = make(w, "SubModesScript", false);
    }};
    ModeSelection& modes() { return *t.world.find("/Modes")->getComponent<ModeSelection>(); }
    bool shown(const std::string& path) { return t.world.find(path)->activeSelf(); }
    // Counts recorded plays since the world was built, so a test with several presses has to
    // compare against an earlier count.
    int clicks() const { return static_cast<int>(t.rec.audio.plays.size()); }
    std::string percent() { return t.world.find("/Percent")->getComponent<Text>()->text; }
    float bar() { return t.world.find("/Slider")->getComponent<Slider>()->value(); }
};

TEST_F(ModeSelectionTest, StartOpensAllThreeModes) {
    EXPECT_EQ(PrefStore::GetInt("PickUp"), 1);
    EXPECT_EQ(PrefStore::GetInt("FreeMode"), 1);
    EXPECT_EQ(PrefStore::GetInt("HighwayRacerMode"), 1);
}

TEST_F(ModeSelectionTest, ClosedModeIgnoresItsButtonAfterTheClick) {
    struct Case {
        const char* key;
        void (ModeSelection::*op)();
    };
    for (Case c : {Case{"PickUp", &ModeSelection::LoadLevelSelection}, Case{"FreeMode", &ModeSelection::LoadFreeMode},
                   Case{"HighwayRacerMode", &ModeSelection::LoadHighwayRacerMode}}) {
        SCOPED_TRACE(c.key);
        // Undoes the previous round. Without this the second case would begin with two keys at 2,
        // and the sum checked below would be 2 + 2 + 1 = 5.
        for (const char* k : {"PickUp", "FreeMode", "HighwayRacerMode"}) PrefStore::SetInt(k, 1);
        // A value other than 1 closes the mode, and 2 also makes the sum below telling: untouched
        // keys give 2 + 1 + 1 = 4, while a button that closed the other two modes would leave 2 +
        // 0 + 0 = 2.
        PrefStore::SetInt(c.key, 2);
        const int before = clicks();
        (modes().*c.op)();
        // Longer than the three seconds free mode takes to load, so a load started by mistake
        // would show up as a second scene request.
        t.run(3.5);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_TRUE(shown("/Modes"));
        EXPECT_FALSE(shown("/PickupList"));
        EXPECT_FALSE(shown("/Loading"));
        EXPECT_FALSE(shown("/SubModes"));
        // The one request is the world's own opening load.
        EXPECT_EQ(t.world.scenes().requests().size(), 1u);
        EXPECT_EQ(PrefStore::GetInt("PickUp") + PrefStore::GetInt("FreeMode") + PrefStore::GetInt("HighwayRacerMode"), 4)
            << "nothing written";
    }
}

TEST_F(ModeSelectionTest, PickUpOpensItsLevelListAndClosesTheOtherModes) {
    modes().LoadLevelSelection();
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(shown("/Modes"));
    EXPECT_TRUE(shown("/PickupList"));
    EXPECT_TRUE(shown("/PickupScript"));
    // The chosen mode keeps its 1 and the other two drop to 0, which is what makes returning to
    // the panel a case of its own in the next test.
    EXPECT_EQ(PrefStore::GetInt("FreeMode"), 0);
    EXPECT_EQ(PrefStore::GetInt("HighwayRacerMode"), 0);
    EXPECT_EQ(PrefStore::GetInt("PickUp"), 1);

}

// Back on the panel, from the pick-up list or the "coming soon" highway panel, every mode
// works again without the menu reloading.
TEST_F(ModeSelectionTest, BackOnThePanelOpensEveryModeAgain) {
    struct Case {
        const char* visited;
        void (ModeSelection::*first)();
    };
    for (Case c : {Case{"pick-up list", &ModeSelection::LoadLevelSelection},
                   Case{"highway panel", &ModeSelection::LoadHighwayRacerMode}}) {
        SCOPED_TRACE(c.visited);
        (modes().*c.first)();
        EXPECT_FALSE(shown("/Modes"));
        // Both panels are hidden whichever was visited, so the two cases can share the same way
        // back.
        t.world.find("/SubModes")->setActive(false);
        t.world.find("/PickupList")->setActive(false);
        t.world.find("/Modes")->setActive(true);
        // The first choice left 0 in the other modes' keys. The screen gets one active frame to
        // open them again; in the highway round the pick-up press below would otherwise be
        // ignored.
        t.step();
        modes().LoadLevelSelection();
        EXPECT_TRUE(shown("/PickupList")) << "pick-up works";
        // Goes back to the panel a second time, so the next round starts from there. After the
        // last round it also reopens free mode, which the pick-up press had just closed.
        t.world.find("/PickupList")->setActive(false);
        t.world.find("/Modes")->setActive(true);
        t.step();
    }
    modes().LoadFreeMode();
    EXPECT_TRUE(shown("/Loading")) << "free ride works";
    t.run(3.5);
    EXPECT_EQ(t.world.scenes().requests().back(), "FreeMode");
}

TEST_F(ModeSelectionTest, HighwayOpensTheSubModePanel) {
    modes().LoadHighwayRacerMode();
    EXPECT_TRUE(shown("/SubModes"));
    EXPECT_TRUE(shown("/SubModesScript"));
    EXPECT_FALSE(shown("/Modes"));
    EXPECT_EQ(PrefStore::GetInt("FreeMode"), 0);
    EXPECT_EQ(PrefStore::GetInt("PickUp"), 0);
    EXPECT_EQ(PrefStore::GetInt("HighwayRacerMode"), 1);
}

TEST_F(ModeSelectionTest, FreeModeFillsTheBarForThreeSecondsThenLoadsInTheBackground) {
    modes().LoadFreeMode();
    EXPECT_TRUE(shown("/Loading"));
    EXPECT_EQ(PrefStore::GetInt("PickUp"), 0);
    EXPECT_EQ(PrefStore::GetInt("HighwayRacerMode"), 0);
    EXPECT_EQ(PrefStore::GetInt("FreeMode"), 1);
    t.run(1.5);  // 0.02 s came with the press: 1.52 s of 3
    // 1.52 s of 3 s is 0.5067, inside the tolerance. As a percentage that is 50.67, and the text
    // reads 50%, so the fraction is cut and not rounded up to 51.
    EXPECT_NEAR(bar(), 0.5f, 0.01f);
    EXPECT_EQ(percent(), "50%");
    // Brings the total to 2.96 s, just short of the load.
    t.run(1.44);
    EXPECT_EQ(t.world.scenes().requests().size(), 1u) << "no load before 3 s";
    EXPECT_EQ(percent().back(), '%');
    // Now at 3.06 s, which would be 102% of the wait; the bar and the text must stop at full.
    t.run(0.1);
    ASSERT_EQ(t.world.scenes().requests().size(), 2u);
    EXPECT_EQ(t.world.scenes().requests().back(), "FreeMode");
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_EQ(percent(), "100%");
    // The screen keeps the running load in this field, and its scene name must match the request.
    EXPECT_NE(modes().async, nullptr);
    EXPECT_EQ(modes().async->scene, "FreeMode");
}

TEST_F(ModeSelectionTest, BackReturnsToTheGarage) {
    modes().BackBtn();
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(shown("/Modes"));
    EXPECT_TRUE(shown("/Garage"));
    EXPECT_TRUE(shown("/GarageScript"));
}

// The route code base's mode screen on "Modes", with its lists and pictures.
struct ModeSelection1Fixture {
    // Static, so it can be passed as a plain function to the fixture's world, to the fresh world
    // of each case, and to the scene registration in the failing analytics test.
    static void build(World& w) {
        GameObject& modes = w.create("Modes");
        auto& m = modes.addComponent<Modeselection1_Lumbrix>();
        // Both panel fields point at the same object, so a method that hides either one is caught
        // by a single check on "Modes".
        m.MSP = modes.ref();
        m.modeselection_pnl = modes.ref();
        m.LSP = make(w, "RouteList", false);
        m.LSS = make(w, "RouteScript", false);
        m.LSPP = make(w, "ParkingList");  // shown, to see each choice hide it
        m.parkingscript = make(w, "ParkingScript", false);
        m.mode3_level_selection = make(w, "OffroadList", false);
        m.level_selection_mode4 = make(w, "CityList", false);
        m.vehical_selection_pnl = make(w, "Garage", false);
        m.slider = make(w, "Cards");
        m.slider->addComponent<Animator>();
        m.EarningTxt = &w.create("Cash").addComponent<Text>();
        m.user_name = &w.create("UserName").addComponent<Text>();
        // Pictures start shown and flags start hidden. The per-frame test can then see unchosen
        // pictures being hidden and the chosen flag being shown.
        for (int i = 0; i < 3; ++i) {
            m.Profile_Pic.push_back(make(w, "Pic" + std::to_string(i)));
            m.Flag_pic.push_back(make(w, "Flag" + std::to_string(i), false));
        }
    }
};

struct ModeSelection1Test : ::testing::Test {
    // The cash is stored before the world below is built, because the screen copies it into its
    // text at start and a later write would miss that.
    std::unique_ptr<PrefStore> store = [] {
        auto s = PrefStore::inMemory();
        s->setInt("TotalCash", 4200);
        return s;
    }();
    TestWorld t{ModeSelection1Fixture::build};
    Modeselection1_Lumbrix& modes() { return *t.world.find("/Modes")->getComponent<Modeselection1_Lumbrix>(); }
    bool shown(const std::string& path) { return t.world.find(path)->activeSelf(); }
};

TEST_F(ModeSelection1Test, EachModeOpensItsListAndLogsItsEvent) {
    struct Case {
        void (Modeselection1_Lumbrix::*op)();
        const char* list;
        const char* script;  // activated with the list, or null
        // Not unique to a mode: driving, off-road and city log the same name, and parking alone
        // logs the other.
        const char* event;
    };
    for (Case c : {Case{&Modeselection1_Lumbrix::Driving, "/RouteList", "/RouteScript", "Mode 1"},
                   Case{&Modeselection1_Lumbrix::Parking, "/ParkingList", "/ParkingScript", "Mode 2"},
                   Case{&Modeselection1_Lumbrix::mode3_off_road, "/OffroadList", nullptr, "Mode 1"},
                   Case{&Modeselection1_Lumbrix::mode4_city, "/CityList", nullptr, "Mode 1"}}) {
        SCOPED_TRACE(c.list);
        // A fresh world for each case gives an empty event list and panels in their starting
        // state, so exactly one event can be expected.
        TestWorld w{ModeSelection1Fixture::build};
        auto& m = *w.world.find("/Modes")->getComponent<Modeselection1_Lumbrix>();
        (m.*c.op)();
        EXPECT_FALSE(w.world.find("/Modes")->activeSelf());
        // Checks the closed lists too. The parking list starts shown, so the other three cases
        // prove that it gets hidden.
        for (const char* list : {"/RouteList", "/ParkingList", "/OffroadList", "/CityList"})
            EXPECT_EQ(w.world.find(list)->activeSelf(), std::string(list) == c.list) << list;
        if (c.script) {
            EXPECT_TRUE(w.world.find(c.script)->activeSelf());
        }
        ASSERT_EQ(w.rec.analytics.events.size(), 1u);
        EXPECT_EQ(w.rec.analytics.events[0], c.event);
    }
}

TEST_F(ModeSelection1Test, StartShowsCashAndStopsTheIntroAnimationAfter2Point2Seconds) {
    EXPECT_EQ(modes().EarningTxt->text, "4200");
    EXPECT_EQ(t.rec.app.sleepTimeout, -1);
    auto anim = t.world.find("/Cards")->getComponent<Animator>();
    // Stops 0.1 s before the limit; the next run goes 0.1 s past it, to 2.3 s.
    t.run(2.1);
    EXPECT_TRUE(anim->enabled());
    t.run(0.2);
    EXPECT_FALSE(anim->enabled());
}

TEST_F(ModeSelection1Test, EveryFrameShowsTheFlagWithoutHidingOthers) {
    // Written after the screen has started, so the checks below pass only if the values are read
    // again during a frame.
    PrefStore::SetInt("flag", 1);
    PrefStore::SetInt("PIC", 2);
    PrefStore::SetString("Name", "Chen");
    t.step();
    // A second frame with another flag index: flag 1 was shown by the first frame and must survive
    // this one, unlike pictures, where only the chosen one stays shown.
    PrefStore::SetInt("flag", 0);
    t.step();
    EXPECT_TRUE(shown("/Flag0"));
    EXPECT_TRUE(shown("/Flag1")) << "the earlier flag stays shown";
    EXPECT_FALSE(shown("/Flag2"));
    EXPECT_FALSE(shown("/Pic0"));
    EXPECT_FALSE(shown("/Pic1"));
    EXPECT_TRUE(shown("/Pic2"));
    EXPECT_EQ(modes().user_name->text, "Chen");
}

TEST_F(ModeSelection1Test, BackShowsTheGarage) {
    modes().LevelVBack();
    EXPECT_TRUE(shown("/Garage"));
    EXPECT_FALSE(shown("/Modes"));
}

TEST_F(ModeSelection1Test, EventCallLogsTheNamedEvent) {
    modes().EventCall("share_pressed");
    ASSERT_EQ(t.rec.analytics.events.size(), 1u);
    EXPECT_EQ(t.rec.analytics.events[0], "share_pressed");
}

// Throws in place of logging, as a service that is down might. The using-declaration keeps other
// forms of logEvent in the base class visible, since an override with the same name would hide
// them.
class FailingAnalytics : public AnalyticsService {
public:
    using AnalyticsService::logEvent;
    void logEvent(const std::string&) override { throw std::runtime_error("analytics offline"); }
};

TEST(ModeSelectionAnalyticsTest, FailingEventCallPrintsTheFailureAndGoesOn) {
    auto store = PrefStore::inMemory();
    RecordingServices rec;
    FailingAnalytics failing;
    // Wired by hand because TestWorld brings its own recording analytics. The failing service
    // takes the last place, and the recorder supplies the others.
    World world{Services{rec.log, rec.random, rec.app, rec.audio, rec.input, rec.ads, failing}};
    world.scenes().registerScene("Modes", ModeSelection1Fixture::build);
    world.scenes().load("Modes");
    world.step(0.02);
    auto& m = *world.find("/Modes")->getComponent<Modeselection1_Lumbrix>();
    m.EventCall("share_pressed");
    // Getting here at all shows the exception did not leave EventCall; its message must have
    // reached the log.
    EXPECT_TRUE(rec.log.contains("analytics offline"));
    world.step(0.02);
    EXPECT_EQ(m.user_name->text, "") << "the screen keeps running";
}

} // namespace
