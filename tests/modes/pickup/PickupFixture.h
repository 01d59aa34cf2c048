/*
 * Builds a pick-up scene in memory and lets a test drive it by hand. The constructor stores the
 * level index, builds the world through build() and then dismisses the objective dialog, so a test
 * starts with the bus ready to drive. build() leaves a handle to almost every object in the public
 * fields, and hands the same objects to the scripts, so a test reads exactly what the scripts
 * change. Contacts are sent straight to the bus by enter() and standIn(), and time moves only
 * through step() and run(). The order inside build() matters, because later objects copy handles
 * made earlier.
 */
#pragma once
// A small "GamePlay" scene built in code: the level manager, one bus with its
// gauges and effects, the vehicle camera, a pick-up bay with waiting passengers,
// a hidden drop-off bay and the alighting passenger templates.

#include "modes/pickup/CameraShake.h"
#include "modes/pickup/GamePlayScript.h"
#include "modes/pickup/GetPoints.h"
#include "modes/pickup/charcterAssignation.h"
#include "modes/pickup/charcterMovement.h"
#include "modes/ModeSceneKit.h"
#include "modes/pickup/PickupBus.h"
#include "platform/Minimap.h"
#include "platform/TestWorld.h"
#include "platform/Waypoint.h"
#include "state/PrefKeys.h"
#include "state/SceneId.h"

namespace pickuptest {

using modetest::make;

struct Options {
    int levelIndex = 2;
    // Keep this within 0 to 4: build() fills one slot of waitingPassengers for each passenger, and
    // that array has four.
    int waiting = 3;           // passengers at the pick-up bay
    // Copied into all fifteen levels, so it holds whichever levelIndex is chosen.
    bool pickAndDrop = true;   // the level shows the drop-off bay after the pick-up
    float totalTime = 120;
    float bombTime = 60;
};

// The handles below are null until build() fills them, which happens while the constructor creates
// the world.
class PickupWorld {
public:
    // Declared before the world on purpose of lifetime: members are built in order and destroyed
    // in reverse, so the store is there for the constructor's first write and outlives the world
    // that uses it.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    // Held by pointer so that the world can be created in the constructor body, after the level
    // index has been stored.
    std::unique_ptr<cwtest::TestWorld> t;
    Options opt;

    cw::ObjectRef bus, manager, rcc, pivot, mainCam, parkingCam, controls, youlos, congrats;
    cw::ObjectRef pickStop, pickTarget, dropStop, dropTarget;
    cw::ObjectRef plane1, plane2, marker1, marker2;
    cw::ObjectRef parkingImg, wrongPark, health, fuel, outOfFuel, tankFull, wellDone, coinImg;
    cw::ObjectRef coinFx, giftFx, greenFx, blueFx, purpleFx, starFx, blastFx, bombFx;
    cw::ObjectRef spell[3];
    cw::ObjectRef stopView, coinView, boardPath, characterPoint;
    cw::ObjectRef outer[4];
    cw::ObjectRef waitingPassengers[4];
    // Templates in the order of the group given to the manager, so index k here is passenger k
    // there.
    cw::ObjectRef alightTemplates[4];

    explicit PickupWorld(Options o = {}) : opt(o) {
        // Must come before the world is created, so that scene set-up finds the chosen level in
        // the preferences.
        PrefStore::SetInt(Keys::LevelIndex, opt.levelIndex);
        t = std::make_unique<cwtest::TestWorld>([this](cw::World& w) { build(w); }, SceneId::GamePlay);
        // Gives the end of a run a scene to load. It holds a single object, and outcomes() can
        // then count the loads by scene name.
        t->world.scenes().registerScene(SceneId::GameOver, [](cw::World& w) { w.create("ResultScreen"); });
        gp().ObjectiveOkClick();  // driving: controls shown, bus released
    }

    cw::World& world() { return t->world; }
    // Dereferences the static instance, so call it only while a GamePlayScript exists. points()
    // has the same condition.
    GamePlayScript& gp() { return *GamePlayScript::instance; }
    GetPoints& points() { return *GetPoints::instance; }
    cw::Rigidbody& body() { return *bus->getComponent<cw::Rigidbody>(); }
    cw::VehicleController& controller() { return *bus->getComponent<cw::VehicleController>(); }
    cw::Animator& door() { return *points().BusDoor; }
    // Works only on objects that carry an Image, such as the gauges; the component is dereferenced
    // directly.
    float fill(const cw::ObjectRef& o) { return o->getComponent<cw::Image>()->fillAmount(); }
    void setFill(const cw::ObjectRef& o, float v) { o->getComponent<cw::Image>()->setFillAmount(v); }
    void step(double dt = 0.02) { t->step(dt); }
    void run(double seconds) { t->run(seconds); }

    // A volume of the given tag at a place, built during the run.
    cw::ObjectRef volume(const std::string& tag, cw::Vec3 at = {}) {
        // The object is named after its tag, so tag "coin" gives "coinVolume". Creating it reports
        // no contact; the test passes it to enter() for that.
        cw::GameObject& v = world().create(tag + "Volume");
        v.setTag(tag);
        v.setPosition(at);
        v.addComponent<cw::BoxCollider>().isTrigger = true;
        return v.ref();
    }
    // Delivers the entry directly, so the bus and the volume need not overlap.
    void enter(const cw::ObjectRef& v) { world().sendTriggerEnter(bus, v); }

    // Holds the bus in a bay for `seconds`: one stay report per physics step, as the
    // physics does, with the bus standing at `heading` degrees and `speed` km/h.
    void standIn(const cw::ObjectRef& stop, double seconds, float heading = 0, float speed = 0) {
        // Heading and speed are set once, before the loop, so anything the scripts change during
        // the stay is kept. They are set even when `seconds` is too short for a single frame.
        bus->setLocalEulerAngles({0, heading, 0});
        controller().speed = speed;
        // Adding 0.5 before the cast rounds to the nearest frame: 1.5 seconds gives 75 frames even
        // if the division lands a hair below 75.
        int frames = static_cast<int>(seconds / 0.02 + 0.5);
        for (int k = 0; k < frames; ++k) {
            // The report comes before the step, so a change made by the contact handler is already
            // in place when that frame runs.
            world().sendTriggerStay(bus, stop);
            step();
        }
    }

    // Reads the object's own flag, not its parents': an object left on under a hidden parent still
    // counts as shown. A null handle counts as hidden.
    bool shown(const cw::ObjectRef& o) const { return o && o->activeSelf(); }
    int outcomes(const std::string& scene) const { return modetest::loadsOf(t->world, scene); }

private:
    // Makes one bay, either pick-up or drop-off, never both. It copies the shared marker and plane
    // handles, so those must exist before the first call. The bay's target is returned through
    // `targetOut` and is a child of the bay.
    cw::GameObject& stop(cw::World& w, const char* name, bool pick, cw::ObjectRef& targetOut, bool active) {
        cw::GameObject& s = make(w, name, {}, active);
        s.setTag("parking");
        s.addComponent<cw::BoxCollider>().isTrigger = true;
        s.addComponent<cw::MinimapMarker>();
        targetOut = make(w, "Target", s.ref()).ref();
        auto& rec = s.addComponent<charcterAssignation>();
        rec.Target = targetOut;
        rec.isPickPoint = pick;
        rec.isDropPoint = !pick;
        rec.pickpoint1 = marker1;
        rec.pickpoint2 = marker2;
        rec.PickPointPlane1 = plane1;
        rec.PickPointPlane2 = plane2;
        return s;
    }

    void build(cw::World& w) {
        // HUD and effects.
        cw::GameObject& canvas = make(w, "Canvas");
        controls = make(w, "AllControlls", canvas.ref(), false).ref();
        youlos = make(w, "YouLose", canvas.ref(), false).ref();
        congrats = make(w, "Congrats", canvas.ref(), false).ref();
        // The same gauges go to the bus further down, so the images the test reads are the ones
        // the bus script fills.
        const Gauges gauges = makeGauges(w, canvas.ref());
        parkingImg = gauges.parking.ref();
        health = gauges.health.ref();
        fuel = gauges.fuel.ref();
        coinImg = gauges.coin;
        wrongPark = make(w, "WrongPark", canvas.ref(), false).ref();
        outOfFuel = make(w, "OutofFuel", canvas.ref(), false).ref();
        tankFull = make(w, "TankIsFull", canvas.ref(), false).ref();
        wellDone = make(w, "WellDone", canvas.ref(), false).ref();
        // No handles are kept for these bars. The manager's fields look them up by name near the
        // end of build(), so the names in both places must match.
        for (const char* bar : {"ScoreBar", "FuelBar", "HealthBar", "Timebar"}) make(w, bar, canvas.ref(), false);
        cw::GameObject& score = make(w, "ScoreTxt", canvas.ref());
        score.addComponent<cw::Text>();
        cw::GameObject& timeTxt = make(w, "TimeTxt", canvas.ref());
        timeTxt.addComponent<cw::Text>();
        cw::GameObject& fx = make(w, "Effects");
        coinFx = make(w, "CoinParticle", fx.ref(), false).ref();
        giftFx = make(w, "GiftParticle", fx.ref(), false).ref();
        greenFx = make(w, "GreenDiamondParticle", fx.ref(), false).ref();
        blueFx = make(w, "SkyBlueDiamondParticle", fx.ref(), false).ref();
        purpleFx = make(w, "PurpleDiamondParticle", fx.ref(), false).ref();
        starFx = make(w, "StarParticle", fx.ref(), false).ref();
        blastFx = make(w, "BlastParticles", fx.ref(), false).ref();
        bombFx = make(w, "BombBlastParticle", fx.ref(), false).ref();
        for (int k = 0; k < 3; ++k) spell[k] = make(w, ("Spell" + std::to_string(k)).c_str(), fx.ref(), false).ref();

        // Stop markers shared by every bay.
        plane1 = make(w, "PickPointPlane1").ref();
        plane2 = make(w, "PickPointPlane2").ref();
        marker1 = make(w, "pickpoint1").ref();
        marker2 = make(w, "pickpoint2").ref();

        // The bus. Child 0 is the stop view, child 1 the coin effect of the camera target.
        PointsBus pbus = makePointsBus(w, gauges, 4, 0, [](modetest::PlayerBus&) {});
        // Kept as a reference because the vehicle camera below is built around this controller.
        auto& ctl = pbus.pb.ctl;
        bus = pbus.pb.obj.ref();
        stopView = pbus.pb.stopView;
        coinView = pbus.pb.coinView;
        characterPoint = pbus.characterPoint;
        // An offset from the parent, so this point's place differs from the parent's own and turns
        // with it.
        characterPoint->setLocalPosition({2, 0, 1});
        boardPath = pbus.boardPath;
        for (int k = 0; k < 4; ++k) outer[k] = pbus.outer[k];
        GetPoints& gpts = pbus.gpts;
        gpts.CollectSound = {"collect"};
        gpts.BlastSound = {"blast"};
        // From here on the script gets the very handles the test holds, so shown() tells directly
        // whether the script switched an effect or message on.
        gpts.OutofFuel = outOfFuel;
        gpts.TankIsFull = tankFull;
        gpts.wellDonePartice = wellDone;
        gpts.CoinParticle = coinFx;
        gpts.GiftParticle = giftFx;
        gpts.GreenDiamondParticle = greenFx;
        gpts.SkyBlueDiamondParticle = blueFx;
        gpts.PurpleDiamondParticle = purpleFx;
        gpts.StarParticle = starFx;
        gpts.BlastParticles = blastFx;
        gpts.BombBlastParticle = bombFx;
        gpts.SpellParticle = cw::Array<cw::ObjectRef>{spell[0], spell[1], spell[2]};
        gpts.WrongPark = wrongPark;

        // Vehicle camera: pivot, then the camera that the bomb shakes.
        std::tie(rcc, pivot) = makeBusCamera(w, ctl);
        // A child of the pivot, so the pivot has to be made first; the camera then follows it.
        cw::GameObject& mc = make(w, "MainCamera", pivot);
        mc.setTag("MainCamera");
        mc.addComponent<cw::Camera>();
        auto& shake = mc.addComponent<CameraShake>();
        shake.shakeDuration = 1;
        // Starts switched off, so the camera is still until something enables the shake.
        shake.setEnabled(false);
        mainCam = mc.ref();
        parkingCam = make(w, "ParkingCam", {}, false).ref();
        cw::GameObject& intro = make(w, "StartAnimCam");
        intro.addComponent<cw::Camera>();

        // Bays: the pick-up bay with its waiting passengers, the drop-off bay hidden.
        cw::GameObject& drop = stop(w, "DropStop", false, dropTarget, false);
        dropStop = drop.ref();
        // Made after the drop-off bay, because its record needs that bay's handle as the place to
        // go next.
        cw::GameObject& pick = stop(w, "PickStop", true, pickTarget, true);
        pickStop = pick.ref();
        auto& pickRec = *pick.getComponent<charcterAssignation>();
        pickRec.DropParkingPoint = dropStop;
        for (int k = 0; k < opt.waiting; ++k) {
            cw::GameObject& p = make(w, ("Waiting" + std::to_string(k)).c_str(), pickStop);
            auto& walk = p.addComponent<cw::PathFollower>();
            walk.speed = 0;  // tests say when a passenger arrives
            // The operation is named by text, so the compiler does not check the spelling.
            walk.endOperation = "SetParentObj";
            p.addComponent<charcterMovement>();
            // The record holds the path followers, not the objects. Both lists are filled in the
            // same pass, so follower k belongs to waitingPassengers[k].
            pickRec.Charcters.push_back(&walk);
            waitingPassengers[k] = p.ref();
        }

        // Alighting passenger templates.
        cw::Array<cw::ObjectRef> group;
        for (int k = 0; k < 4; ++k) {
            // Made as templates instead of with make(), unlike the waiting passengers, who stand
            // in the scene from the start.
            cw::GameObject& tp = w.createTemplate("Alighting" + std::to_string(k));
            auto& walk = tp.addComponent<cw::PathFollower>();
            walk.speed = 0;
            walk.endOperation = "CheckAllPassenger";
            tp.addComponent<charcterMovement>();
            alightTemplates[k] = tp.ref();
            group.push_back(tp.ref());
        }

        // Levels: fifteen roots with their start points, all hidden until set-up.
        cw::GameObject& m = make(w, "Manager");
        m.addComponent<cw::AudioSource>();
        auto& mgr = m.addComponent<GamePlayScript>();
        manager = m.ref();
        // Index and level number differ by one: index 2 is "Level3" with levelno "3".
        for (int k = 0; k < 15; ++k) {
            cw::GameObject& root = make(w, ("Level" + std::to_string(k + 1)).c_str(), {}, false);
            cw::GameObject& start = make(w, "Start", root.ref());
            // Starts lie 1000 apart along x, so the position of the bus tells which level was set
            // up: index 2 starts at x = 2000.
            start.setPosition({1000.0f * static_cast<float>(k), 0, 0});
            Levels rec;
            rec.levelno = std::to_string(k + 1);
            rec.PlayerStartPoint = start.ref();
            rec.isPickAndDropMission = opt.pickAndDrop;
            mgr.Level.push_back(rec);
            // All the dialogs share one name, so reach them by their index in this list and not by
            // a search.
            mgr.ObjectiveDialogs.push_back(make(w, "Objective", canvas.ref(), false).ref());
        }
        // The only vehicle, so index 0 is the only valid choice.
        mgr.Vehicles.push_back(bus);
        mgr.AllControlls = controls;
        mgr.youlos = youlos;
        mgr.congrats = congrats;
        mgr.StartAnimCam = intro.ref();
        mgr.RCCCamera = rcc;
        mgr.ParkingCam = parkingCam;
        mgr.StartEnginePanel = make(w, "StartEnginePanel", canvas.ref(), false).ref();
        mgr.ScoreBar = canvas.find("ScoreBar");
        mgr.FuelBar = canvas.find("FuelBar");
        mgr.HealthBar = canvas.find("HealthBar");
        mgr.Timebar = canvas.find("Timebar");
        mgr.ScoreTxt = score.getComponent<cw::Text>();
        // Shares one text object with ScoreTxt, so whichever was written last is what a test
        // reads.
        mgr.GiftCountTxt = score.getComponent<cw::Text>();
        mgr.timeRemaning = timeTxt.getComponent<cw::Text>();
        mgr.TotalTime = opt.totalTime;
        mgr.BombBlastTime = opt.bombTime;
        // Every level alights the same passengers.
        for (auto level : {&GamePlayScript::CharacterLevel2, &GamePlayScript::CharacterLevel3,
                           &GamePlayScript::CharacterLevel4, &GamePlayScript::CharacterLevel5,
                           &GamePlayScript::CharacterLevel7, &GamePlayScript::CharacterLevel9})
            mgr.*level = group;
    }
};

} // namespace pickuptest
