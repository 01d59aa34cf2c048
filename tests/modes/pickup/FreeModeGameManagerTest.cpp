/*
 * Plays the free-drive mode from engine start to its exits in a scene built in code. FreeWorld
 * registers the scene, loads it and offers helpers that stand in for the player: startDriving()
 * brings the first stop, stopIn() makes a stop, boardAll() and alightAll() finish the passengers'
 * walks. The manager alternates pick-up and drop-off stops and draws a stop pair for each round,
 * so tests read its index i to learn which pair is in use. Walks have speed 0, which leaves
 * arrival entirely to the helpers, while doors, releases and loading bars follow simulated time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modes/pickup/FreeModeGameManager.h"
#include "modes/pickup/GetPoints.h"
#include "modes/pickup/charcterAssignation.h"
#include "modes/pickup/charcterMovement.h"
#include "modes/ModeSceneKit.h"
#include "modes/pickup/PickupBus.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "platform/Waypoint.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

using modetest::make;

// A small "FreeMode" scene built in code: the manager and its panels, the free-mode bus, its
// camera, two stop pairs (2 and 3 waiting passengers) with their alighting groups, and an
// "Environment" resource holding a fail volume.
class FreeWorld {
public:
    // The two pairs differ in passenger count, so a mix-up between them shows in the numbers. The
    // index is the manager's i.
    static constexpr int kWaiting[2] = {2, 3};

    // Comes before the world so that it is destroyed after it.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;
    // Counts how often the FreeMode scene was built, which tells a real reload from a scene that
    // merely stayed.
    int builds = 0;

    // Handles into the current scene. build() assigns them again on a reload, so after a restart
    // they refer to the new objects.
    cw::ObjectRef manager, start, bus, rcc, pivot, controls, objective, pause, engine, engineOff, engineOn,
        engineBtn, loading, slider, loadingTxt, scoreTxt, parkingImg, coinImg, health, stopView, coinView;
    // These are the templates; the stops the bus uses are copies, reached through TempPickPoint
    // and TempDropPoint.
    cw::ObjectRef picks[2], drops[2];
    cw::ObjectRef groups[2][3];

    explicit FreeWorld(uint64_t seed = 1) {
        // The seed must be set before the scene loads, so that the stop draws of a test repeat
        // from run to run.
        t.rec.random.seed(seed);
        t.world.setResourceLoader([](cw::World& w, const std::string& name) -> cw::ObjectRef {
            // Other resource names give an empty handle.
            if (name != "Environment") return {};
            cw::GameObject& env = w.createTemplate("Environment");
            cw::GameObject& lake = w.createTemplate("Lake", env.ref());
            // The tag and the trigger collider together make the lake a volume that fails the run
            // when the bus enters it.
            lake.setTag("Failed");
            lake.addComponent<cw::BoxCollider>().isTrigger = true;
            return env.ref();
        });
        // The builder captures this, so a FreeWorld must stay where it was constructed.
        t.world.scenes().registerScene(SceneId::FreeMode, [this](cw::World& w) { build(w); });
        // The result screen and the menu hold one object each; they exist so that loading them can
        // succeed.
        t.world.scenes().registerScene(SceneId::GameOver, [](cw::World& w) { w.create("ResultScreen"); });
        t.world.scenes().registerScene(SceneId::MainMenu, [](cw::World& w) { w.create("Menu"); });
        t.world.scenes().load(SceneId::FreeMode);
        t.step();
    }

    cw::World& world() { return t.world; }
    // Looked up at each call, so after a restart it gives the new scene's manager. The same holds
    // for points().
    FreeModeGameManager& fm() { return *FreeModeGameManager::instance; }
    GetPoints& points() { return *GetPoints::instance; }
    cw::Rigidbody& body() { return *bus->getComponent<cw::Rigidbody>(); }
    cw::Animator& door() { return *points().BusDoor; }
    void step() { t.step(); }
    void run(double seconds) { t.run(seconds); }
    // An empty or destroyed handle counts as not shown, so callers need no check of their own.
    static bool shown(const cw::ObjectRef& o) { return o && o->activeInHierarchy(); }
    // Includes the load made by the constructor, so FreeMode starts at 1 and the other scenes at
    // 0.
    int requests(const std::string& scene) { return modetest::loadsOf(t.world, scene); }
    std::vector<std::string> warnings() const { return t.warningLines(); }
    // The live copy of the "Environment" resource (the resource itself is a template).
    cw::ObjectRef environment() {
        for (auto& r : world().roots())
            if (r->name() == "Environment" && !r->isTemplate()) return r;
        return {};
    }

    // Start engine, objective, OK: the first pick-up stop is placed and the controls shown.
    void startDriving() {
        fm().StartEngineClick();
        // The objective dialog is due 1 s after the engine start and the controls 0.1 s after OK;
        // both waits run slightly past that.
        run(1.02);
        fm().ObjectiveOkClick();
        run(0.12);
    }

    // Holds the bus still in a stop, facing along it, until the stop is made.
    void stopIn(const cw::ObjectRef& stop) {
        // The bus must match the heading of the stop's Target, 0 degrees at pick-ups and 90 at
        // drop-offs, and stand still for the stop to count.
        bus->setLocalEulerAngles({0, stop->getComponent<charcterAssignation>()->Target->localEulerAngles().y, 0});
        bus->getComponent<cw::VehicleController>()->speed = 0;
        // Sends one stay event per step until the stop switches its own collider off, and gives up
        // after 110 steps so that a stop that is never made cannot hang the test.
        for (int k = 0; k < 110 && stop->getComponent<cw::BoxCollider>()->enabled(); ++k) {
            world().sendTriggerStay(bus, stop);
            step();
        }
        // A failed ASSERT leaves this helper but not the calling test, which continues with its
        // own checks.
        ASSERT_FALSE(stop->getComponent<cw::BoxCollider>()->enabled()) << "the stop was not made";
    }

    // Every passenger of the stop now in the world reaches the bus.
    void boardAll() {
        // The walkers come from the placed copy of the stop, not from its template.
        auto record = fm().TempPickPoint->getComponent<charcterAssignation>();
        for (auto& walker : record->Charcters.items()) {
            // Passengers must already have been sent off by the stop; otherwise the arrival below
            // would be reported for someone still waiting.
            ASSERT_TRUE(walker->moving());
            // Calls the method named in endOperation directly, because a walk at speed 0 never
            // reaches its end.
            walker->gameObject().getComponent<charcterMovement>()->SetParentObj();
        }
    }

    // Every passenger sent out at the drop-off reaches the end of its walk.
    void alightAll() {
        // Loops over a copy, so an arrival that changes the Character list cannot disturb the
        // loop.
        for (auto& p : std::vector<cw::ObjectRef>(points().Character.items()))
            p->getComponent<charcterMovement>()->CheckAllPassenger();
    }

private:
    // Makes one stop as a template. Both kinds share the "parking" tag and the collider, and the
    // two flags tell them apart. A drop-off is built with waiting = 0, since its passengers come
    // from the manager's groups.
    cw::GameObject& stopTemplate(cw::World& w, const std::string& name, bool pick, int parkingNo, int waiting,
                                 float heading) {
        cw::GameObject& s = w.createTemplate(name);
        s.setTag("parking");
        // Spreads the stops out: pair 2 has its pick-up at (200, 0, 0) and its drop-off at (200,
        // 0, 50).
        s.setPosition({100.0f * static_cast<float>(parkingNo), 0, pick ? 0.0f : 50.0f});
        s.addComponent<cw::BoxCollider>().isTrigger = true;
        s.addComponent<cw::MinimapMarker>();
        auto& rec = s.addComponent<charcterAssignation>();
        cw::GameObject& target = w.createTemplate("Target", s.ref());
        target.setLocalEulerAngles({0, heading, 0});
        rec.Target = target.ref();
        rec.isPickPoint = pick;
        rec.isDropPoint = !pick;
        // Counted from 1, while the manager's lists count from 0: stop number 2 belongs to group
        // 1.
        rec.ParkingNo = parkingNo;
        // Each kind has its own marker and plane names and fields; the fields of the other kind
        // stay empty.
        cw::ObjectRef marker = w.createTemplate(pick ? "pickpoint1" : "pickpoint2", s.ref()).ref();
        cw::ObjectRef plane = w.createTemplate(pick ? "PickPointPlane1" : "PickPointPlane2", s.ref()).ref();
        (pick ? rec.pickpoint1 : rec.pickpoint2) = marker;
        (pick ? rec.PickPointPlane1 : rec.PickPointPlane2) = plane;
        for (int k = 0; k < waiting; ++k) {
            cw::GameObject& p = w.createTemplate("Waiting" + std::to_string(k + 1), s.ref());
            auto& walk = p.addComponent<cw::PathFollower>();
            walk.speed = 0;  // tests say when a passenger arrives
            // Names the method to be called at the end of the walk; it must match the method that
            // boardAll() calls.
            walk.endOperation = "SetParentObj";
            p.addComponent<charcterMovement>();
            rec.Charcters.push_back(&walk);
        }
        return s;
    }

    // Builds the scene and fills the manager by hand. It runs at each load of FreeMode, so
    // whatever a test needs after a restart has to be set here and not in the constructor.
    void build(cw::World& w) {
        ++builds;
        cw::GameObject& canvas = make(w, "Canvas");
        controls = make(w, "AllControlls", canvas.ref()).ref();  // shown in the file; set-up hides it
        objective = make(w, "ObjectiveDialog", canvas.ref(), false).ref();
        pause = make(w, "pauseDialog", canvas.ref(), false).ref();
        engine = make(w, "StartEnginePanel", canvas.ref()).ref();
        cw::GameObject& icons = make(w, "Icons", engine);
        engineOff = make(w, "EngineOff", icons.ref()).ref();
        engineOn = make(w, "EngineOn", icons.ref(), false).ref();
        cw::GameObject& btn = make(w, "StartEngineBtn", engine);
        btn.addComponent<cw::Button>();
        engineBtn = btn.ref();
        cw::GameObject& lp = make(w, "LoadingPanel", canvas.ref(), false);
        loading = lp.ref();
        cw::GameObject& sl = make(w, "LoadingSlider", loading);
        sl.addComponent<cw::Slider>();
        slider = sl.ref();
        cw::GameObject& lt = make(w, "LoadingTxt", loading);
        lt.addComponent<cw::Text>();
        loadingTxt = lt.ref();
        cw::GameObject& st = make(w, "ScoreTxt", canvas.ref());
        st.addComponent<cw::Text>();
        scoreTxt = st.ref();
        const pickuptest::Gauges gauges = pickuptest::makeGauges(w, canvas.ref());
        parkingImg = gauges.parking.ref();
        health = gauges.health.ref();
        coinImg = gauges.coin;
        cw::GameObject& fx = make(w, "Effects");
        cw::ObjectRef coinFx = make(w, "CoinParticle", fx.ref(), false).ref();
        cw::ObjectRef spell = make(w, "Spell", fx.ref(), false).ref();

        cw::GameObject& sp = make(w, "StartPoint");
        // Position and heading both differ from zero, so a bus that was never moved to the start
        // point is noticed.
        sp.setPosition({12, 0, -40});
        sp.setEulerAngles({0, 90, 0});
        start = sp.ref();

        // The bus: child 0 the stop view, child 1 the coin effect of the camera target.
        cw::Ref<cw::AudioSource> hornSound;
        pickuptest::PointsBus pbus =
            pickuptest::makePointsBus(w, gauges, 3, 1, [&](modetest::PlayerBus& pb) {
                // The reference is carried out of the callback because the manager, which needs it
                // for BusHorn, is made further down.
                hornSound = &make(w, "Horn", pb.obj.ref()).addComponent<cw::AudioSource>();
                hornSound->clip = {"horn_1"};
            });
        bus = pbus.pb.obj.ref();
        stopView = pbus.pb.stopView;
        coinView = pbus.pb.coinView;
        GetPoints& gpts = pbus.gpts;
        // Puts the shared bus script on its free-mode path, where releasing the bus leaves
        // isInFinish unchanged.
        gpts.isBusInFreeMode = true;
        gpts.CoinParticle = coinFx;
        // Three entries refer to the same effect object; tests here do not tell them apart.
        gpts.SpellParticle = cw::Array<cw::ObjectRef>{spell, spell, spell};
        gpts.WrongPark = make(w, "WrongPark", canvas.ref(), false).ref();

        std::tie(rcc, pivot) = pickuptest::makeBusCamera(w, pbus.pb.ctl);

        cw::GameObject& m = make(w, "Manager");
        m.addComponent<cw::AudioSource>();
        auto& mgr = m.addComponent<FreeModeGameManager>();
        manager = m.ref();
        mgr.Vehicles.push_back(bus);
        mgr.PlayerStartPoint = start;
        mgr.AllControlls = controls;
        mgr.ObjectiveDialog = objective;
        mgr.pauseDialog = pause;
        mgr.RCCCamera = rcc;
        mgr.StartEnginePanel = engine;
        mgr.StartEngineBtn = btn.getComponent<cw::Button>();
        mgr.StartEngineSound = {"engine_start"};
        mgr.BusHorn = hornSound;
        mgr.LoadingPanel = loading;
        mgr.LoadingSlider = sl.getComponent<cw::Slider>();
        mgr.LoadingTxt = lt.getComponent<cw::Text>();
        mgr.ScoreTxt = st.getComponent<cw::Text>();
        for (int n = 0; n < 2; ++n) {
            // Index n ties together pick-up n, drop-off n and group n, and both stops get
            // ParkingNo n + 1. Adding to one list without the others would break that match.
            picks[n] = stopTemplate(w, "Pick" + std::to_string(n + 1), true, n + 1, kWaiting[n], 0).ref();
            drops[n] = stopTemplate(w, "Drop" + std::to_string(n + 1), false, n + 1, 0, 90).ref();
            mgr.PickUpPoints.push_back(picks[n]);
            mgr.DropPoints.push_back(drops[n]);
            CharactersInFreeMode group;
            // Each group has three people although pair 0 has two waiting. The spare one shows
            // whether the number getting off follows the number that boarded or the size of the
            // group.
            for (int k = 0; k < 3; ++k) {
                cw::GameObject& tp = w.createTemplate("Group" + std::to_string(n + 1) + "_" + std::to_string(k + 1));
                auto& walk = tp.addComponent<cw::PathFollower>();
                walk.speed = 0;
                // Alighting passengers report a different method at the end of their walk than
                // boarding ones do.
                walk.endOperation = "CheckAllPassenger";
                tp.addComponent<charcterMovement>();
                groups[n][k] = tp.ref();
                group.CharactersInDropPoint.push_back(tp.ref());
            }
            mgr.Characters.push_back(group);
        }
    }
};

int plays(const FreeWorld& w, const std::string& clip) {
    int n = 0;
    // Counts started sounds by clip name, whichever source played them.
    for (auto& p : w.t.rec.audio.plays) n += (p.clip == clip);
    return n;
}

// ---- set-up, engine start and objective --------------------------------------------------------

TEST(FreeModeSetUp, PlacesTheBusAtTheStartAndCopiesInTheWorld) {
    FreeWorld w;
    EXPECT_TRUE(w.fm().ActiveVehicle == w.bus);
    EXPECT_TRUE(w.fm().Player == w.bus);
    // The bus is compared with the start point by distance, with a small tolerance, and by its
    // heading of 90 degrees.
    EXPECT_LT(cw::distance(w.bus->position(), w.start->position()), 0.01f);
    EXPECT_NEAR(w.bus->eulerAngles().y, 90, 0.01f);
    EXPECT_TRUE(w.shown(w.bus));
    EXPECT_FALSE(w.shown(w.controls));
    EXPECT_EQ(w.t.rec.app.sleepTimeout, -1);
    cw::ObjectRef env = w.environment();
    // Loading the resource alone is not enough: a template is not part of the running world, so a
    // copy has to exist.
    ASSERT_TRUE(env) << "a live copy of the resource";
    EXPECT_TRUE(w.shown(env));
    EXPECT_TRUE(w.shown(w.engine)) << "the scene shows the start-engine panel itself";
    EXPECT_TRUE(w.fm().TempPickPoint.empty()) << "no stop before the objective is accepted";
    EXPECT_EQ(w.warnings(), std::vector<std::string>{});
}

TEST(FreeModeSetUp, EngineStartShowsTheObjectiveAfterOneSecondAndOkPlacesTheFirstStop) {
    FreeWorld w;
    w.fm().StartEngineClick();
    EXPECT_EQ(plays(w, "engine_start"), 1);
    EXPECT_TRUE(w.bus->getComponent<cw::VehicleController>()->engineRunning);
    EXPECT_FALSE(w.shown(w.engineOff));
    EXPECT_TRUE(w.shown(w.engineOn));
    // The engine button is locked after the first press, so the start cannot be triggered again
    // during the one-second wait.
    EXPECT_FALSE(w.engineBtn->getComponent<cw::Button>()->interactable);
    // Checks at 0.96 s and 1.02 s enclose the moment when the dialog replaces the engine panel.
    w.run(0.96);
    EXPECT_FALSE(w.shown(w.objective));
    EXPECT_TRUE(w.shown(w.engine));
    w.run(0.06);
    EXPECT_TRUE(w.shown(w.objective));
    EXPECT_FALSE(w.shown(w.engine));

    w.fm().ObjectiveOkClick();
    EXPECT_FALSE(w.shown(w.objective));
    ASSERT_TRUE(w.fm().TempPickPoint);
    EXPECT_FALSE(w.fm().TempPickPoint->isTemplate());
    // The copy keeps its template's name, so the name shows which pair was drawn: i = 0 gives
    // "Pick1".
    EXPECT_EQ(w.fm().TempPickPoint->name(), "Pick" + std::to_string(w.fm().i + 1));
    EXPECT_TRUE(w.fm().isPickUp);
    EXPECT_FALSE(w.fm().isDrop);
    EXPECT_FALSE(w.shown(w.controls));
    w.run(0.06);
    EXPECT_FALSE(w.shown(w.controls));
    w.run(0.06);
    EXPECT_TRUE(w.shown(w.controls)) << "controls 0.1 s after OK";
    EXPECT_EQ(w.warnings(), std::vector<std::string>{});
}

// ---- the stop cycle -------------------------------------------------------------------------------

TEST(FreeModeStops, PickUpThenItsDropOffThenANewPickUp) {
    FreeWorld w;
    w.startDriving();
    // Kept now because the manager draws a new i after the drop-off, and the checks in between
    // still concern this pair.
    const int pair = w.fm().i;
    const int waiting = FreeWorld::kWaiting[pair];
    cw::ObjectRef pick = w.fm().TempPickPoint;

    // Pick-up: the bus stops, the waiting passengers walk the boarding path.
    w.stopIn(pick);
    EXPECT_FALSE(w.shown(w.controls));
    EXPECT_FALSE(w.shown(w.pivot)) << "chase view hidden at the stop";
    EXPECT_TRUE(w.shown(w.stopView));
    EXPECT_TRUE(w.body().isKinematic);
    EXPECT_FALSE(pick->getComponent<cw::MinimapMarker>());
    EXPECT_FALSE(w.shown(pick->find("pickpoint1")));
    EXPECT_EQ(w.points().TotalPassenger, waiting);
    // The stop hands its own number, counted from 1, to the bus script; the drop-off later finds
    // its group with it.
    EXPECT_EQ(w.points().ParkingNo, pair + 1);
    EXPECT_TRUE(w.door().getBool("OpenDoor"));
    w.boardAll();
    EXPECT_EQ(w.points().counter, waiting);
    EXPECT_TRUE(w.door().getBool("CloseDoor"));
    EXPECT_TRUE(w.points().isInFinish);
    EXPECT_TRUE(w.rcc->getComponent<cw::ChaseCamera>()->TPSAutoReverse);
    // Saved before the release empties TempCharacter, so that the passengers can later be seen to
    // be destroyed and not just dropped from the list.
    std::vector<cw::ObjectRef> boarded = w.points().TempCharacter.items();
    // The bus is released 2.5 s after the last passenger boards: 2.46 s is still held, 2.52 s is
    // free.
    w.run(2.46);
    EXPECT_TRUE(w.body().isKinematic) << "still waiting out the 2.5 s";
    EXPECT_TRUE(w.fm().TempDropPoint.empty());
    w.run(0.06);

    // Released: the boarded passengers and the pick-up stop are gone, drop-off stop `i` is placed.
    EXPECT_FALSE(w.body().isKinematic);
    EXPECT_TRUE(w.shown(w.controls));
    EXPECT_TRUE(w.shown(w.pivot));
    EXPECT_FALSE(w.shown(w.stopView));
    // Both door flags must be cleared, or the next stop would begin with the door still in its
    // closing state.
    EXPECT_FALSE(w.door().getBool("OpenDoor"));
    EXPECT_FALSE(w.door().getBool("CloseDoor"));
    EXPECT_TRUE(pick.empty());
    for (auto& p : boarded) EXPECT_TRUE(p.empty());
    EXPECT_EQ(w.points().TempCharacter.size(), 0);
    cw::ObjectRef drop = w.fm().TempDropPoint;
    ASSERT_TRUE(drop);
    // The drop-off belongs to the same pair as the pick-up; no new draw happens in the middle of a
    // round.
    EXPECT_EQ(drop->name(), "Drop" + std::to_string(pair + 1));
    EXPECT_FALSE(w.fm().isPickUp);
    EXPECT_TRUE(w.fm().isDrop);

    // Drop-off: the group of the stop's ParkingNo walks out, one every 0.5 s.
    w.stopIn(drop);
    EXPECT_FALSE(drop->getComponent<cw::MinimapMarker>());
    EXPECT_FALSE(w.shown(drop->find("pickpoint2")));
    // The first passenger leaves at once and the others follow at 0.5 s intervals, so two are out
    // after half a second.
    EXPECT_EQ(w.points().Character.size(), 1);
    w.run(0.5);
    EXPECT_EQ(w.points().Character.size(), 2);
    // With two boarded, 0.5 + 0.5 = 1.0 s have now passed. That is when a third would be due, so a
    // wrong count would show in the next check.
    w.run(0.5 * (waiting - 1));
    ASSERT_EQ(w.points().Character.size(), waiting) << "as many get off as got on";
    for (int k = 0; k < waiting; ++k) {
        cw::ObjectRef out = w.points().Character[k];
        EXPECT_EQ(out->name(), w.groups[pair][k]->name());
        auto walker = out->getComponent<cw::PathFollower>();
        EXPECT_TRUE(walker->moving());
        // Passenger k walks the outer path k, so nobody shares a path with another.
        EXPECT_TRUE(walker->pathContainer == w.points().OuterPath[k]);
    }
    // Kept for the same reason as the boarded list: the handles must turn empty after the release.
    std::vector<cw::ObjectRef> alighted = w.points().Character.items();
    w.alightAll();
    // The count that rose while boarding is back at zero, which is what ends the drop-off and
    // closes the door.
    EXPECT_EQ(w.points().counter, 0);
    EXPECT_EQ(w.points().TotalPassenger, 0);
    EXPECT_FALSE(w.points().isInFinish);
    EXPECT_TRUE(w.door().getBool("CloseDoor"));
    w.run(2.46);
    EXPECT_TRUE(w.fm().isDrop);
    w.run(0.06);

    // Released again: the alighted passengers and the drop-off stop are gone, a new pick-up stop waits.
    EXPECT_FALSE(w.body().isKinematic);
    EXPECT_TRUE(w.shown(w.controls));
    EXPECT_TRUE(drop.empty());
    for (auto& p : alighted) EXPECT_TRUE(p.empty());
    EXPECT_FALSE(w.points().isInFinish) << "releasing a free-mode bus leaves the leg flag alone";
    EXPECT_TRUE(w.fm().isPickUp);
    EXPECT_FALSE(w.fm().isDrop);
    ASSERT_TRUE(w.fm().TempPickPoint);
    EXPECT_EQ(w.fm().TempPickPoint->name(), "Pick" + std::to_string(w.fm().i + 1));
    EXPECT_EQ(w.warnings(), std::vector<std::string>{});
}

TEST(FreeModeStops, TheDrawnStopsCoverEveryPairAndMayRepeat) {
    // A fixed seed makes the sequence of draws the same each time, so expecting both a repeat and
    // full coverage is not left to chance.
    FreeWorld w(11);
    w.startDriving();
    std::set<int> seen;
    bool repeated = false;
    int last = w.fm().i;
    seen.insert(last);
    // Twelve rounds with the first draw before them give thirteen draws from two pairs.
    for (int leg = 0; leg < 12; ++leg) {
        w.stopIn(w.fm().TempPickPoint);
        w.boardAll();
        w.run(2.52);
        // Compared with the pair saved at the pick-up, since a draw in between would send the
        // passengers to the wrong stop.
        ASSERT_EQ(w.fm().TempDropPoint->name(), "Drop" + std::to_string(last + 1)) << "drop-off matches its pick-up";
        w.stopIn(w.fm().TempDropPoint);
        // One interval per passenger, slightly more than needed because the first leaves without
        // waiting: three passengers are out after 1.0 s and the wait is 1.5 s.
        w.run(0.5 * FreeWorld::kWaiting[last]);
        w.alightAll();
        w.run(2.52);
        ASSERT_TRUE(w.fm().isPickUp);
        const int next = w.fm().i;
        ASSERT_GE(next, 0);
        ASSERT_LT(next, 2);
        repeated = repeated || next == last;
        seen.insert(next);
        last = next;
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(repeated) << "the same stop may come again";
    EXPECT_EQ(w.warnings(), std::vector<std::string>{});
}

TEST(FreeModeStops, EmptyGaugesNeitherDrainNorEndTheRun) {
    FreeWorld w;
    w.startDriving();
    // Health is emptied by hand while the fuel level is only recorded; neither an empty gauge nor
    // three seconds of driving may lead to the result screen.
    w.health->getComponent<cw::Image>()->setFillAmount(0);
    const float fuel = w.points().fuelRefillImg->fillAmount();
    w.run(3);
    EXPECT_FLOAT_EQ(w.points().fuelRefillImg->fillAmount(), fuel);
    EXPECT_EQ(w.requests(SceneId::GameOver), 0);
    EXPECT_EQ(w.warnings(), std::vector<std::string>{});
}

// A stop number from the scene file outside the groups (even at the ends of int) lets no one
// off: the step is skipped with one warning naming the index.
TEST(FreeModeStops, DropOffWithAParkingNoOutsideTheGroupsIsSkippedWithAWarning) {
    struct Case {
        int parkingNo;
        const char* index;
    };
    // The index is the stop number minus one, and valid groups are 0 and 1. So 0 gives -1 and 3
    // gives 2, just outside on either side. INT_MIN has no smaller int, and the expected index
    // stays at -2147483648 instead of wrapping round to a large positive number.
    const Case cases[] = {{INT_MIN, "-2147483648"}, {0, "-1"}, {3, "2"}, {INT_MAX, "2147483646"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parkingNo);
        FreeWorld w;
        w.startDriving();
        // Written directly into the bus script, which skips the boarding and isolates the lookup
        // of the group.
        w.points().ParkingNo = c.parkingNo;
        ASSERT_TRUE(w.points().startRoutine("loopDelayForFreeMode"));
        w.run(2);
        EXPECT_EQ(w.points().Character.size(), 0);
        const std::vector<std::string> warnings = w.warnings();
        // One warning for the whole step, not one per passenger. The ASSERT also protects the
        // access to warnings[0] below.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("Characters[") + c.index + "]: index out of range"), std::string::npos)
            << warnings[0];
    }
}

// ---- pause, home, restart, failure ----------------------------------------------------------------

TEST(FreeModePause, PauseFreezesTimeWithoutMutingAndResumeReturnsToTheDrive) {
    FreeWorld w;
    w.startDriving();
    w.fm().PauseClick();
    // Here pausing stops time itself, while the sound volume stays at 1.
    EXPECT_FLOAT_EQ(w.world().time().timeScale, 0);
    EXPECT_FLOAT_EQ(w.t.rec.audio.listenerVolume, 1);
    EXPECT_TRUE(w.shown(w.pause));
    EXPECT_FALSE(w.shown(w.controls));
    w.fm().Resume();
    EXPECT_FLOAT_EQ(w.world().time().timeScale, 1);
    EXPECT_FALSE(w.shown(w.pause));
    EXPECT_TRUE(w.shown(w.controls));
    w.fm().HornClick();
    EXPECT_EQ(plays(w, "horn_1"), 1);
}

TEST(FreeModeHome, GoingHomeBanksTheScoreAndLoadsTheMenuAfterTheLoadingBar) {
    FreeWorld w;
    PrefStore::SetInt(Keys::TotalEarning, 100);
    w.startDriving();
    for (int k = 0; k < 3; ++k) {
        cw::GameObject& coin = w.world().create("Coin" + std::to_string(k));
        coin.setTag("Coin");
        // Three coins at 10 points each make the score of 30 checked below.
        w.world().sendTriggerEnter(w.bus, coin.ref());
    }
    EXPECT_TRUE(w.shown(w.coinView)) << "the free-mode camera's target shows the coin effect";
    // The score text follows on the next frame, not at the moment of contact.
    w.step();
    EXPECT_EQ(w.scoreTxt->getComponent<cw::Text>()->text, "30");
    w.fm().PauseClick();
    w.fm().Home();
    // Time has to run again before the loading bar starts, since the pause had set its scale to 0.
    EXPECT_FLOAT_EQ(w.world().time().timeScale, 1);
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), 30);
    // The score is added to the 100 already banked, at the press and not when the menu opens.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 130);
    EXPECT_EQ(w.fm().totalEarning, 130);
    EXPECT_FALSE(w.shown(w.pause));
    EXPECT_TRUE(w.shown(w.loading));
    w.run(1.0);
    // The bar fills evenly over 2.5 s, so after 1 s it stands at 1 / 2.5 = 0.4, shown as 40%.
    EXPECT_NEAR(w.slider->getComponent<cw::Slider>()->value(), 0.4f, 0.01f);
    EXPECT_EQ(w.loadingTxt->getComponent<cw::Text>()->text, "40%");
    // 2.46 s is just short of the full bar, so no load may have been requested; 0.1 s later there
    // is exactly one.
    w.run(1.46);
    EXPECT_EQ(w.requests(SceneId::MainMenu), 0);
    w.run(0.1);
    EXPECT_EQ(w.requests(SceneId::MainMenu), 1);
    w.run(0.1);
    EXPECT_EQ(w.world().scenes().activeName(), SceneId::MainMenu);
    // Read again after the change of scene, to show that the score was not banked a second time.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 130);
    EXPECT_EQ(w.warnings(), std::vector<std::string>{});
}

TEST(FreeModeRestart, RestartReloadsFreeModeWithTheScoreBackAtZero) {
    FreeWorld w;
    w.startDriving();
    // A score that Home would have banked, so the total of 0 at the end means something.
    w.points().Score = 40;
    w.fm().PauseClick();
    w.fm().Restart();
    EXPECT_FLOAT_EQ(w.world().time().timeScale, 1);
    EXPECT_FALSE(w.shown(w.pause));
    EXPECT_TRUE(w.shown(w.controls));
    EXPECT_TRUE(w.shown(w.loading));
    w.run(2.46);
    EXPECT_EQ(w.requests(SceneId::FreeMode), 1) << "only the first load so far";
    w.run(0.3);
    EXPECT_EQ(w.requests(SceneId::FreeMode), 2);
    // The second build shows that the scene was made anew; the score and text below are read from
    // its new objects.
    EXPECT_EQ(w.builds, 2);
    EXPECT_EQ(w.points().Score, 0);
    EXPECT_EQ(w.scoreTxt->getComponent<cw::Text>()->text, "0");
    EXPECT_TRUE(w.shown(w.engine));
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 0) << "a restart banks nothing";
}

TEST(FreeModeFailure, FailVolumeLosesTheScoreAndOpensTheResultScreenAtOnce) {
    FreeWorld w;
    // Values left by earlier play: the failure must clear the time and bonus but keep the banked
    // total.
    PrefStore::SetInt(Keys::TotalEarning, 70);
    PrefStore::SetInt(Keys::Time, 12);
    PrefStore::SetInt(Keys::TotalBonus, 9);
    w.startDriving();
    w.points().Score = 50;
    ASSERT_TRUE(w.environment());
    cw::ObjectRef lake = w.environment()->find("Lake");
    ASSERT_TRUE(lake);
    w.world().sendTriggerEnter(w.bus, lake);
    EXPECT_FALSE(lake->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::Time), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalBonus), 0);
    EXPECT_EQ(PrefStore::GetString(Keys::GameOver), "LevelFailed");
    // The request is counted before any time has passed; the result screen then becomes active
    // within the next 0.06 s.
    EXPECT_EQ(w.requests(SceneId::GameOver), 1) << "no delay before the result screen";
    w.run(0.06);
    EXPECT_EQ(w.world().scenes().activeName(), SceneId::GameOver);
    // The score of 50 is lost: the total stays 70 and does not become 120.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalEarning), 70);
    EXPECT_EQ(w.warnings(), std::vector<std::string>{});
}

} // namespace
