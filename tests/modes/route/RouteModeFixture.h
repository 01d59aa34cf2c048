/*
 * Constructing a `RouteWorld` writes the chosen level and bus into the scripts' static fields,
 * hands `build` to `open` as the Gameplay scene, then enters it. `build` first makes the manager's
 * numbered lists, then hangs one `RouteStop` under a level root for each entry of `stopRows`,
 * turning the entry's numbers into references from those lists. Tests read the outcome through
 * small accessors that look objects up by path, so a name changed in `build` must change in the
 * accessor too. The chosen level and bus are static, which is why the destructor puts them back to
 * 0.
 */
#pragma once
// A small route-mode "Gameplay" scene built in code: the manager with its panels,
// overlays and stop content (15 levels, 26 stop poses, 34 passengers, 12 objects
// shown after stops), two buses with their contact scripts, and tagged volumes.
// Each level root holds the stop rows of the rules' tables (`RouteStop`), which
// the scripts number into the tables at set-up.

#include "modes/ModeSceneKit.h"

#include "frontend/LevelSelection_Lumbrix.h"
#include "modes/route/Gamemanger_Lumbrix.h"
#include "modes/route/Main_Buses_Lumbrix.h"
#include "modes/route/RouteStop.h"
#include "platform/Waypoint.h"
#include "state/PrefKeys.h"
#include "state/SceneId.h"

namespace routetest {

using modetest::make;

constexpr int kLevels = 15;
constexpr int kBuses = 2;
// One pose for each row, numbered alike: row k uses pose k, so an added row needs a pose here as
// well.
constexpr int kPoses = 26;
// Each passenger is named by exactly one row; 2 and 28 are the ones listed under `waiting`.
constexpr int kPassengers = 34;
// Object 2 appears only in a `standing` list, while object 11 is shown by both rows of level 13.
constexpr int kShown = 12;  // OtherParking
// The Drop and Drop1 rows take one group each, 0 to 11 in row order.
constexpr int kGroups = 12;  // Downs

// The stop rows of every level, in level order (numbers index the fixture's objects).
struct StopRow {
    int level;
    const char* tag;
    int pose;
    float settle;
    std::vector<int> passengers, waiting;
    // -1 stands for no group; `build` then leaves the stop's reference unset.
    int group;
    float doorOpen;
    // -1 for nothing to show. 0 is a real index, so a check must be for 0 or more, not for
    // non-zero.
    int shown;
    std::vector<int> standing;
    float afterClose;
    // The last row of each level says "Complete"; earlier rows say "Drive" or
    // "DriveWithVehicleCamera".
    const char* then;
};
// Made on the first call and then shared by reference. Rows of one level stand together in the
// order they are created under its root, so moving a row also changes its "Row" number in the
// scene.
inline const std::vector<StopRow>& stopRows() {
    static const std::vector<StopRow> rows = {
        {0, "parking", 0, 1.5f, {0, 1}, {2}, -1, 8, 0, {}, 0, "Drive"},
        {0, "Drop", 1, 2, {}, {}, 0, 5, -1, {}, 3, "Complete"},
        {1, "parking", 2, 2, {3, 4, 5}, {}, -1, 8, 1, {2}, 2, "Drive"},
        {1, "Drop", 3, 2, {}, {}, 1, 10, -1, {}, 3, "Complete"},
        {2, "parking", 4, 2, {6, 7, 8, 9}, {}, -1, 10, 3, {}, 0, "Drive"},
        {2, "Drop", 5, 2, {}, {}, 2, 10, -1, {}, 3, "Complete"},
        {3, "parking", 6, 2, {10, 11}, {}, -1, 8, -1, {}, 4, "Complete"},
        {4, "Drop", 7, 2, {}, {}, 3, 7, -1, {}, 3, "Complete"},
        {5, "parking", 8, 2, {12, 13, 14}, {}, -1, 10, 4, {}, 0, "Drive"},
        {5, "Pump", 9, 2, {}, {}, -1, 0, -1, {}, 0, "Complete"},
        {6, "Drop", 10, 2, {}, {}, 4, 8, 5, {}, 3, "Drive"},
        {6, "Drop1", 11, 2, {}, {}, 5, 10, -1, {}, 3, "Complete"},
        {7, "parking", 12, 2, {15, 16, 17}, {}, -1, 10, 6, {}, 0, "Drive"},
        {7, "Drop", 13, 2, {}, {}, 6, 10, -1, {}, 3, "Complete"},
        {8, "parking", 14, 2, {18, 19}, {}, -1, 8, 7, {}, 0, "DriveWithVehicleCamera"},
        {8, "Drop", 15, 2, {}, {}, 7, 10, -1, {}, 3, "Complete"},
        {9, "parking", 16, 2, {20, 21, 22, 23}, {}, -1, 15, 8, {}, 0, "DriveWithVehicleCamera"},
        {9, "Drop", 17, 2, {}, {}, 8, 10, -1, {}, 3, "Complete"},
        {10, "parking", 18, 2, {24, 25, 26}, {}, -1, 8, 9, {}, 0, "DriveWithVehicleCamera"},
        {10, "Drop", 19, 2, {}, {}, 9, 10, -1, {}, 3, "Complete"},
        {11, "parking", 20, 2, {27}, {28}, -1, 5, -1, {}, 2, "Complete"},
        {12, "parking", 21, 2, {29}, {}, -1, 5, 10, {}, 0, "DriveWithVehicleCamera"},
        {12, "Drop", 22, 2, {}, {}, 10, 10, -1, {}, 3, "Complete"},
        {13, "parking", 23, 2, {30, 31}, {}, -1, 10, 11, {}, 0, "Drive"},
        {13, "parking", 24, 2, {32, 33}, {}, -1, 10, 11, {}, 3, "Complete"},
        {14, "Drop", 25, 2, {}, {}, 11, 10, -1, {}, 3, "Complete"},
    };
    return rows;
}

// `level` must be 0 to 14 and `bus` 0 or 1 to name something that `build` makes.
class RouteWorld : public modetest::ModeWorld {
public:

    // `before` runs on the store before the scene is set up; `analytics` replaces the
    // recording one when given (it must outlive the world).
    RouteWorld(int level, int bus, float lerpSpeed = 2, std::function<void()> before = {},
               cw::AnalyticsService* analytics = nullptr)
        : ModeWorld("/Bus") {
        // The static choices are set before the scene opens, so its scripts find them at set-up.
        // `before` runs after them and can therefore still override any of the three.
        LevelSelection_Lumbrix::LevelNo = level;
        VehicleSelection_Lumbrix::_index = bus;
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt;
        if (before) before();
        // `lerpSpeed` is captured by value, so the builder does not depend on this constructor's
        // parameter if it runs later.
        open(SceneId::Gameplay, [lerpSpeed](cw::World& world) { build(world, lerpSpeed); },
             {SceneId::MainMenu, SceneId::Splash_LOdings2}, analytics);
        enterScene(SceneId::Gameplay);
    }
    // Without this the next test in the same process would inherit this level and bus. The control
    // scheme needs no reset here, as the constructor sets it each time.
    ~RouteWorld() {
        LevelSelection_Lumbrix::LevelNo = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }

    // Dereferences the static instance unchecked, as `bus()` does, so call it only while the
    // scene's script has set it.
    Gamemanger_Lumbrix& gm() { return *Gamemanger_Lumbrix::instance; }
    Main_Buses_Lumbrix& bus() { return *Main_Buses_Lumbrix::plyer_instance; }
    bool kinematic() { return body().isKinematic; }
    bool doorOpen() { return vehicle()->find("Door")->getComponent<cw::Animator>()->getBool("Door_Opner"); }
    int doorSounds() { return find("/DoorSound")->getComponent<cw::AudioSource>()->playCount(); }
    cw::ObjectRef passenger(int p) { return find("/Passengers/P" + std::to_string(p)); }
    // Both signs must agree: the animation flag and the path follower. `build` leaves the follower
    // disabled, so a passenger nobody has started reads as not walking.
    bool walking(int p) {
        return passenger(p)->getComponent<cw::Animator>()->getBool("Walk") &&
               passenger(p)->getComponent<cw::PathFollower>()->enabled();
    }
    static std::string pose(int k) { return "/Poses/Pose" + std::to_string(k); }

private:
    // Makes a trigger box with a tag and no position of its own.
    static cw::ObjectRef volume(cw::World& w, const std::string& name, const char* tag) {
        cw::GameObject& v = make(w, name);
        v.setTag(tag);
        v.addComponent<cw::BoxCollider>().isTrigger = true;
        return v.ref();
    }

    // Order matters here: the manager's lists and `downs` must be full before the stop rows at the
    // end index into them.
    static void build(cw::World& w, float lerpSpeed) {
        cw::GameObject& canvas = make(w, "Canvas");
        auto ui = [&](const std::string& name, bool active) { return make(w, name, canvas.ref(), active).ref(); };
        cw::GameObject& m = make(w, "Manager");
        auto& gm = m.addComponent<Gamemanger_Lumbrix>();
        // The position in this list is the panel's index: 0 fail, 1 pause, 2 complete.
        for (const char* p : {"FailPanel", "PausePanel", "CompletePanel"}) gm.panels.push_back(ui(p, false));
        gm.UI = ui("UI", true);
        gm.UI1 = ui("UI1", false);
        gm.LODING = ui("Loading", false);
        gm.congrats = ui("Congrats", false);
        for (int k = 0; k < 3; ++k) gm.controal_select_img.push_back(ui("Highlight" + std::to_string(k), k == 0));
        gm.coins = &make(w, "Coins", canvas.ref()).addComponent<cw::Text>();
        gm.MainCoin = &make(w, "MainCoin", canvas.ref()).addComponent<cw::Text>();
        gm.LerpSpeed = lerpSpeed;
        gm.Rcc_Cam = make(w, "RccCam").ref();
        cw::GameObject& door = make(w, "DoorSound");
        door.addComponent<cw::AudioSource>().clip = cw::AudioClip{"door"};
        gm.Door_Sound = door.getComponent<cw::AudioSource>();

        for (int k = 0; k < kLevels; ++k) {
            const std::string n = std::to_string(k);
            cw::GameObject& root = make(w, "Level" + n, {}, false);
            cw::GameObject& start = make(w, "Start", root.ref());
            // Each level gets its own start, so a test can tell from the bus's place which level
            // was used: level 0 starts at x 10 turned 10 degrees, level 14 at x 150 turned 150
            // degrees.
            start.setPosition({10.0f * static_cast<float>(k + 1), 0, 5});
            start.setEulerAngles({0, 10.0f * static_cast<float>(k + 1), 0});
            gm.levels.push_back(root.ref());
            gm.Starpos.push_back(start.ref());
            gm.Inspnl.push_back(ui("Ins" + n, false));
        }
        cw::GameObject& poses = make(w, "Poses");
        for (int k = 0; k < kPoses; ++k) {
            cw::GameObject& p = make(w, "Pose" + std::to_string(k), poses.ref());
            // Poses lie at negative x and z 200, away from all level starts. Pose 0 is at x -5
            // turned 5 degrees, pose 25 at x -130 turned 130 degrees.
            p.setPosition({-5.0f * static_cast<float>(k + 1), 0, 200});
            p.setEulerAngles({0, 5.0f * static_cast<float>(k + 1), 0});
            gm.MIDPOS.push_back(p.ref());
        }
        cw::GameObject& walkers = make(w, "Passengers");
        for (int k = 0; k < kPassengers; ++k) {
            cw::GameObject& p = make(w, "P" + std::to_string(k), walkers.ref());
            p.addComponent<cw::Animator>();
            p.addComponent<cw::PathFollower>().setEnabled(false);
            gm.Pasengers.push_back(p.ref());
        }
        cw::GameObject& after = make(w, "After");
        for (int k = 0; k < kShown; ++k)
            gm.OtherParking.push_back(make(w, "Shown" + std::to_string(k), after.ref(), false).ref());

        // The stop camera, the moving coin and the groups are made once and given to both buses,
        // so a test finds them at the same path whichever bus it chose.
        cw::ObjectRef stopCam = make(w, "StopCam", {}, false).ref();
        cw::ObjectRef moveCoin = ui("MoveCoin", false);
        cw::GameObject& groups = make(w, "Downs");
        cw::Array<cw::ObjectRef> downs;
        for (int k = 0; k < kGroups; ++k) downs.push_back(make(w, "G" + std::to_string(k), groups.ref(), false).ref());
        for (int b = 0; b < kBuses; ++b) {
            // Both buses start inactive.
            cw::GameObject& bus = make(w, "Bus" + std::to_string(b), {}, false);
            bus.addComponent<cw::Rigidbody>().drag = 0.01f;
            bus.addComponent<cw::BoxCollider>();
            cw::GameObject& body = make(w, "Body", bus.ref());
            body.addComponent<cw::MeshRenderer>();
            gm.plyar_mesh.push_back(body.ref());
            gm.Players.push_back(bus.ref());
            cw::GameObject& doorObj = make(w, "Door", bus.ref());
            doorObj.addComponent<cw::Animator>();
            auto& sparkle = make(w, "Sparkle", bus.ref()).addComponent<cw::ParticleSystem>();
            // The effect is already playing when the scene starts.
            sparkle.play();
            auto& mb = bus.addComponent<Main_Buses_Lumbrix>();
            mb.Door = doorObj.ref();
            mb.Cam = stopCam;
            mb.MoveCoin = moveCoin;
            mb.Downs = downs;
            for (int k = 0; k < 3; ++k) mb.buscam.push_back(make(w, "BusCam" + std::to_string(k), bus.ref(), k == 0).ref());
            mb.Coin = &sparkle;
        }
        int n = 0;
        for (const StopRow& row : stopRows()) {
            // The number runs on across levels rather than restarting: level 0 holds Row0 and
            // Row1, and level 1 holds Row2 and Row3.
            cw::GameObject& o = make(w, "Row" + std::to_string(n++), gm.levels[row.level]);
            o.setTag(row.tag);
            auto& r = o.addComponent<RouteStop>();
            r.pose = gm.MIDPOS[row.pose];
            r.settle = row.settle;
            for (int p : row.passengers) r.passengers.push_back(gm.Pasengers[p]);
            for (int p : row.waiting) r.waiting.push_back(gm.Pasengers[p]);
            // The guard keeps -1 from being used as an index; the same goes for `shown` below.
            if (row.group >= 0) r.group = downs[row.group];
            r.doorOpen = row.doorOpen;
            if (row.shown >= 0) r.shown = gm.OtherParking[row.shown];
            for (int k : row.standing) r.standing.push_back(gm.OtherParking[k]);
            r.afterClose = row.afterClose;
            r.then = row.then;
        }
        // One volume for each tag the rows use, with a second for "parking" and for "Coin" so that
        // a test can touch two different objects of one tag. "Untagged" matches no row.
        volume(w, "Parking", "parking");
        volume(w, "Parking2", "parking");
        volume(w, "Drop", "Drop");
        volume(w, "Drop1", "Drop1");
        volume(w, "Pump", "Pump");
        volume(w, "Coin1", "Coin");
        volume(w, "Coin2", "Coin");
        volume(w, "Untagged", "Untagged");
    }
};

} // namespace routetest
