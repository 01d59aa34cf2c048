/*
 * Turns the trigger volumes a bus enters into timed scenes. Each entry starts a routine that waits
 * a frame and picks a sequence by the volume's tag; the boarding and drop-off sequences then look
 * up the current level in the tables below. A stop freezes the bus at a preset pose, works the
 * door and the passengers between waits, and either completes the level or lets the bus drive on.
 * The sequences share the bus's kinematic flag, the cameras and the manager's UI, so a stop that
 * drives on has to release the bus and show the UI again.
 */
#include "modes/route/Main_Buses_Lumbrix.h"

#include <string>
#include <vector>

#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/Waypoint.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

cw::Ref<Main_Buses_Lumbrix> Main_Buses_Lumbrix::plyer_instance;

namespace {

// Added to the stored level cash for each coin, so a balance of 50 becomes 75.
constexpr int kCoinCash = 25;

// How a stop hands the bus back once the door has closed.
enum class Then { Drive, DriveWithVehicleCamera, Complete };

// One boarding stop. `pose` indexes the manager's MIDPOS and `passengers` its Pasengers; the times
// are in seconds.
struct ParkingStop {
    int level;
    int pose;
    float settle;                  // snapped, before the door opens
    std::vector<int> passengers;
    float boarding;                // door open
    int shown;                     // OtherParking element shown after boarding, -1 none
    float afterClose;              // wait after the door closes, 0 none
    Then then;
};

// Levels 4 and 6 have no row, and level 13 is handled apart. Reading the row for level 1: snap to
// pose 2, wait 2 s, send passengers 3, 4 and 5, keep the door open 8 s, show element 1, close,
// wait 2 s more and drive on.
const std::vector<ParkingStop>& parkingStops() {
    // Built on the first call and not changed afterwards, so the row pointers that stopFor returns
    // stay valid across a routine's waits.
    static const std::vector<ParkingStop> stops = {
        {0, 0, 1.5f, {0, 1}, 8, 0, 0, Then::Drive},
        {1, 2, 2, {3, 4, 5}, 8, 1, 2, Then::Drive},
        {2, 4, 2, {6, 7, 8, 9}, 10, 3, 0, Then::Drive},
        {3, 6, 2, {10, 11}, 8, -1, 4, Then::Complete},
        {5, 8, 2, {12, 13, 14}, 10, 4, 0, Then::Drive},
        {7, 12, 2, {15, 16, 17}, 10, 6, 0, Then::Drive},
        {8, 14, 2, {18, 19}, 8, 7, 0, Then::DriveWithVehicleCamera},
        {9, 16, 2, {20, 21, 22, 23}, 15, 8, 0, Then::DriveWithVehicleCamera},
        {10, 18, 2, {24, 25, 26}, 8, 9, 0, Then::DriveWithVehicleCamera},
        {11, 20, 2, {27}, 5, -1, 2, Then::Complete},
        {12, 21, 2, {29}, 5, 10, 0, Then::DriveWithVehicleCamera},
    };
    return stops;
}

// Level 13 has two boarding stops, told apart by `Count`.
const ParkingStop kLevel13First{13, 23, 2, {30, 31}, 10, 11, 0, Then::Drive};
const ParkingStop kLevel13Second{13, 24, 2, {32, 33}, 10, 11, 3, Then::Complete};
constexpr int kTwoStopLevel = 13;

// One drop-off stop. `group` indexes this bus's Downs, `pose` the manager's MIDPOS.
struct DropStop {
    int level;
    int pose;
    int group;
    float doorOpen;
    bool completes;  // otherwise the level drives on to its "Drop1" stop
};

// Only level 6 has `completes` false; its last passengers leave at the "Drop1" stop.
const std::vector<DropStop>& dropStops() {
    static const std::vector<DropStop> stops = {
        {0, 1, 0, 5, true},   {1, 3, 1, 10, true},  {2, 5, 2, 10, true},  {4, 7, 3, 7, true},
        {6, 10, 4, 8, false}, {7, 13, 6, 10, true}, {8, 15, 7, 10, true}, {9, 17, 8, 10, true},
        {10, 19, 9, 10, true}, {12, 22, 10, 10, true}, {14, 25, 11, 10, true},
    };
    return stops;
}

constexpr int kDrop1Level = 6;
constexpr int kDrop1Pose = 11;
constexpr int kDrop1Group = 5;
constexpr int kDrop6Shown = 5;
constexpr int kPumpPose = 9;

// Gives the first row for the level, or null when it has none. Callers then end before snapTo, so
// the volume stays active and the bus keeps driving.
template <class Stop>
const Stop* stopFor(const std::vector<Stop>& stops, int level) {
    for (const Stop& s : stops)
        if (s.level == level) return &s;
    return nullptr;
}

} // namespace

void Main_Buses_Lumbrix::awake() {
    app().sleepTimeout = -1;
    Coin->pause();
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
    // A second live bus destroys its own object and leaves the first as the instance. The
    // reference is weak, so a bus in a later scene finds it empty and takes it over.
    if (plyer_instance && plyer_instance.get() != this) {
        destroy(object());
        return;
    }
    plyer_instance = this;
}

void Main_Buses_Lumbrix::streeng() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel; }
void Main_Buses_Lumbrix::button() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons; }
void Main_Buses_Lumbrix::tilt() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt; }

// Shows one of cameras 0 to 2 and ignores any other index. Camera 1 is the view that hides the bus
// body. `ind` is left alone, so a stop can pass it in to return to the player's choice.
void Main_Buses_Lumbrix::chnage_cam_ontrigger(int index) {
    if (index < 0 || index > 2) return;
    print(std::to_string(index));
    for (int k = 0; k < 3; ++k) buscam[k]->setActive(k == index);
    showBody(index != 1);
}

void Main_Buses_Lumbrix::CameraSwitch() {
    for (int k = 0; k < buscam.size(); ++k) buscam[k]->setActive(false);
    // Steps to the next camera and wraps at the end: with three cameras `ind` runs 0, 1, 2, 0.
    ind = ind >= buscam.size() - 1 ? 0 : ind + 1;
    chnage_cam_ontrigger(ind);
    print(std::to_string(ind));
}

void Main_Buses_Lumbrix::onTriggerEnter(cw::ObjectRef other) { startRoutine(EnterDly(other)); }

cw::Routine Main_Buses_Lumbrix::EnterDly(cw::ObjectRef other) {
    // The volume can be destroyed during this frame, so the check after it covers a dead reference
    // as well as an inactive object.
    co_await cw::waitNextFrame();
    // Two colliders of the bus report one volume twice; the first entry uses it up
    // (stops switch it off, coins are switched off and destroyed), so it pays once.
    if (!other || !other->activeInHierarchy()) co_return;
    const std::string& tag = other->tag();
    if (tag == "parking")
        startRoutine(parkingStop(other));
    else if (tag == "Drop")
        startRoutine(dropStop(other));
    else if (tag == "Drop1")
        startRoutine(drop1Stop(other));
    else if (tag == "Pump")
        startRoutine(pumpStop(other));
    else if (tag == "Coin")
        startRoutine(coinPick(other));
}

cw::Routine Main_Buses_Lumbrix::parkingStop(cw::ObjectRef volume) {
    const int level = LevelSelection_Lumbrix::LevelNo;
    // Count is 0 until the first stop of level 13 has finished, which selects the first row; after
    // that the second is used.
    const ParkingStop* stop = level == kTwoStopLevel ? (Count == 0 ? &kLevel13First : &kLevel13Second)
                                                     : stopFor(parkingStops(), level);
    if (!stop) co_return;
    // Taken before the waits, from the same Count that chose the row, so the stop that raises
    // Count is the one that was played.
    const bool countsStop = level == kTwoStopLevel && Count == 0;
    snapTo(volume, stop->pose);
    co_await cw::waitSeconds(stop->settle);
    board(stop->passengers);
    co_await cw::waitSeconds(stop->boarding);
    if (stop->shown >= 0) gm()->OtherParking[stop->shown]->setActive(true);
    closeDoor();
    // A zero skips the wait entirely, so such a stop hands the bus back in the same step in which
    // the door starts to close.
    if (stop->afterClose > 0) co_await cw::waitSeconds(stop->afterClose);
    // This path does not release the bus itself: it is still kinematic when Complete is called.
    if (stop->then == Then::Complete) {
        gm()->Complete();
        co_return;
    }
    gm()->UI->setActive(true);
    resumeDriving(stop->then == Then::DriveWithVehicleCamera);
    if (countsStop) Count += 1;
}

// Same course as a boarding stop, but with a fixed 2 s before the door opens and 3 s after it
// closes. On level 0 that makes 2 + 5 + 3 = 10 s from the snap to Complete.
cw::Routine Main_Buses_Lumbrix::dropStop(cw::ObjectRef volume) {
    const DropStop* stop = stopFor(dropStops(), LevelSelection_Lumbrix::LevelNo);
    if (!stop) co_return;
    snapTo(volume, stop->pose);
    co_await cw::waitSeconds(2);
    alight(stop->group);
    co_await cw::waitSeconds(stop->doorOpen);
    closeDoor();
    co_await cw::waitSeconds(3);
    if (stop->completes) {
        gm()->Complete();
        co_return;
    }
    // Reached on level 6 alone. The bus is released for the drive to "Drop1", and the group that
    // got off is hidden again.
    setKinematic(false);
    gm()->UI->setActive(true);
    chnage_cam_ontrigger(ind);
    Cam->setActive(false);
    gm()->OtherParking[kDrop6Shown]->setActive(true);
    Downs[stop->group]->setActive(false);
}

cw::Routine Main_Buses_Lumbrix::drop1Stop(cw::ObjectRef volume) {
    // On other levels a "Drop1" volume is left active and does nothing.
    if (LevelSelection_Lumbrix::LevelNo != kDrop1Level) co_return;
    snapTo(volume, kDrop1Pose);
    co_await cw::waitSeconds(2);
    alight(kDrop1Group);
    co_await cw::waitSeconds(10);
    closeDoor();
    co_await cw::waitSeconds(3);
    gm()->Complete();
}

cw::Routine Main_Buses_Lumbrix::pumpStop(cw::ObjectRef volume) {
    // The body may be hidden by camera 1, so it is shown before the level ends. The rest does by
    // hand what snapTo does, with no door or passengers, and completes whatever the level.
    showBody(true);
    cw::ObjectRef pose = gm()->MIDPOS[kPumpPose];
    gameObject().setPosition(pose->position());
    gameObject().setRotation(pose->rotation());
    volume->setActive(false);
    setKinematic(true);
    gm()->UI->setActive(false);
    co_await cw::waitSeconds(1);
    gm()->Complete();
    co_await cw::waitSeconds(0.5);
}

cw::Routine Main_Buses_Lumbrix::coinPick(cw::ObjectRef volume) {
    volume->setActive(false);
    destroy(volume);
    Coin->play();
    // Paid before the wait, so the cash does not depend on the two seconds for which MoveCoin is
    // shown.
    PrefStore::SetInt(Keys::LevelCash, PrefStore::GetInt(Keys::LevelCash) + kCoinCash);
    MoveCoin->setActive(true);
    co_await cw::waitSeconds(2);
    MoveCoin->setActive(false);
}

// While kinematic, the bus is not driven by the physics step and no simulated pose is written over
// the one set here.
void Main_Buses_Lumbrix::setKinematic(bool on) { gameObject().getComponent<cw::Rigidbody>()->isKinematic = on; }

void Main_Buses_Lumbrix::showBody(bool on) {
    gm()->plyar_mesh[VehicleSelection_Lumbrix::_index]->getComponent<cw::MeshRenderer>()->setEnabled(on);
}

// Switches the volume off first, so a second entry still waiting out its frame finds it inactive
// and ends. The bus then stays kinematic until resumeDriving or the end of dropStop releases it.
void Main_Buses_Lumbrix::snapTo(cw::ObjectRef volume, int pose) {
    volume->setActive(false);
    gm()->UI->setActive(false);
    setKinematic(true);
    cw::ObjectRef at = gm()->MIDPOS[pose];
    gameObject().setPosition(at->position());
    gameObject().setRotation(at->rotation());
}

// Swaps the vehicle camera for the stop camera and shows the body, which camera 1 may have hidden.
// Each passenger needs both parts: the animator plays the walk, the path follower moves it.
void Main_Buses_Lumbrix::board(const std::vector<int>& passengers) {
    gm()->Rcc_Cam->setActive(false);
    Cam->setActive(true);
    showBody(true);
    gm()->Door_Sound->play();
    Door->getComponent<cw::Animator>()->setBool("Door_Opner", true);
    for (int p : passengers) {
        cw::ObjectRef walker = gm()->Pasengers[p];
        walker->getComponent<cw::Animator>()->setBool("Walk", true);
        walker->getComponent<cw::PathFollower>()->setEnabled(true);
    }
}

// Unlike board, this moves no single passenger: the whole group is one object that is switched on.
void Main_Buses_Lumbrix::alight(int group) {
    gm()->Rcc_Cam->setActive(false);
    Cam->setActive(true);
    showBody(true);
    Door->getComponent<cw::Animator>()->setBool("Door_Opner", true);
    gm()->Door_Sound->play();
    Downs[group]->setActive(true);
}

// Returns at once; callers add their own wait for the closing.
void Main_Buses_Lumbrix::closeDoor() {
    Door->getComponent<cw::Animator>()->setBool("Door_Opner", false);
    gm()->Door_Sound->play();
}

void Main_Buses_Lumbrix::resumeDriving(bool vehicleCamera) {
    // Brings back the player's camera together with its body setting, so with `ind` at 1 the body
    // that board showed is hidden again.
    chnage_cam_ontrigger(ind);
    Cam->setActive(false);
    setKinematic(false);
    if (vehicleCamera) gm()->Rcc_Cam->setActive(true);
}

void Main_Buses_Lumbrix::describe(cw::ClassBuilder<Main_Buses_Lumbrix>& c) {
    using M = Main_Buses_Lumbrix;
    c.field("Door", &M::Door).field("Cam", &M::Cam).field("MoveCoin", &M::MoveCoin).field("Downs", &M::Downs)
        .field("buscam", &M::buscam).field("Coin", &M::Coin).field("ind", &M::ind).field("Count", &M::Count)
        .op("CameraSwitch", &M::CameraSwitch).op("chnage_cam_ontrigger", &M::chnage_cam_ontrigger)
        .op("streeng", &M::streeng).op("button", &M::button).op("tilt", &M::tilt)
        .staticField("plyer_instance", &M::plyer_instance);
}

CW_REGISTER(Main_Buses_Lumbrix);
