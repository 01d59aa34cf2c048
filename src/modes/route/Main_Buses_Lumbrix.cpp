/*
 * Turns trigger contacts of the bus into timed stops. onTriggerEnter starts EnterDly, which waits
 * a frame and picks a routine by the volume's tag; a stop then freezes the bus at a pose, plays
 * its steps with waits between them, and either completes the level or hands the bus back.
 * Boarding and drop-off take their timings and numbers from tables built in awake, whose indexes
 * point into the manager's arrays and into Downs. ind remembers the chosen camera, so driving
 * resumes with that view.
 */
#include "modes/route/Main_Buses_Lumbrix.h"

#include <string>
#include <vector>

#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/route/RouteStop.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/Waypoint.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

cw::Ref<Main_Buses_Lumbrix> Main_Buses_Lumbrix::plyer_instance;

namespace {

constexpr int kCoinCash = 25;

// The pump snaps the bus to this stop pose whatever the level.
constexpr int kPumpPose = 9;

} // namespace

void Main_Buses_Lumbrix::awake() {
    app().sleepTimeout = -1;
    Coin->pause();
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
    // A second copy leaves before it reads any tables. readStopTables goes through the manager's
    // instance, which has to be set by then.
    if (plyer_instance && plyer_instance.get() != this) {
        destroy(object());
        return;
    }
    plyer_instance = this;
    readStopTables();
}

// The stop tables, by route level, are the rows the levels' stop volumes carry.
void Main_Buses_Lumbrix::readStopTables() {
    RouteStopTables t = collectRouteStops(gm()->levels);
    parkingStops.clear();
    dropStops.clear();
    drop1Stops.clear();
    // Volumes tagged Pump match neither branch, so their rows only add entries to the numbered
    // tables. Row order is kept, and parkingStop relies on it to tell the first stop of a level
    // from the second.
    for (const RouteStopTables::Row& r : t.rows) {
        if (r.tag == "parking")
            parkingStops.push_back({r.level, r.pose, r.settle, r.passengers, r.doorOpen, r.shown, r.afterClose, r.then});
        else if (r.tag == "Drop" || r.tag == "Drop1")
            (r.tag == "Drop" ? dropStops : drop1Stops)
                .push_back({r.level, r.pose, r.settle, r.group, r.doorOpen, r.shown, r.afterClose, r.then});
    }
    if (!t.rows.empty()) {
        Downs.clear();
        for (const cw::ObjectRef& g : t.groups) Downs.push_back(g);
    }
}

void Main_Buses_Lumbrix::streeng() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel; }
void Main_Buses_Lumbrix::button() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons; }
void Main_Buses_Lumbrix::tilt() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt; }

void Main_Buses_Lumbrix::chnage_cam_ontrigger(int index) {
    if (index < 0 || index > 2) return;
    print(std::to_string(index));
    for (int k = 0; k < 3; ++k) buscam[k]->setActive(k == index);
    // Camera 1 is the one view that hides the bus mesh; 0 and 2 show it.
    showBody(index != 1);
}

void Main_Buses_Lumbrix::CameraSwitch() {
    for (int k = 0; k < buscam.size(); ++k) buscam[k]->setActive(false);
    ind = ind >= buscam.size() - 1 ? 0 : ind + 1;
    chnage_cam_ontrigger(ind);
    print(std::to_string(ind));
}

void Main_Buses_Lumbrix::onTriggerEnter(cw::ObjectRef other) { startRoutine(EnterDly(other)); }

cw::Routine Main_Buses_Lumbrix::EnterDly(cw::ObjectRef other) {
    // The stops and coinPick switch the volume off before their own first wait, which is what the
    // check below depends on.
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
    // A level with two boarding stops tells them apart by `Count`.
    std::vector<const ParkingStop*> rows;
    for (const ParkingStop& s : parkingStops)
        if (s.level == level) rows.push_back(&s);
    if (rows.empty()) co_return;
    const bool twoStops = rows.size() > 1;
    // With two rows, Count 0 takes the first and goes up when the bus drives on, so the next visit
    // takes the second. With one row Count is neither used nor changed. The row is copied because
    // the routine still reads it after its waits.
    const ParkingStop stop = *rows[twoStops && Count != 0 ? 1 : 0];
    const bool countsStop = twoStops && Count == 0;
    snapTo(volume, stop.pose);
    co_await cw::waitSeconds(stop.settle);
    board(stop.passengers);
    co_await cw::waitSeconds(stop.boarding);
    if (stop.shown >= 0) gm()->OtherParking[stop.shown]->setActive(true);
    closeDoor();
    if (stop.afterClose > 0) co_await cw::waitSeconds(stop.afterClose);
    // Nothing is handed back here: the bus stays kinematic and the UI hidden, as Complete leads to
    // the buses being switched off.
    if (stop.then == RouteThen::Complete) {
        gm()->Complete();
        co_return;
    }
    gm()->UI->setActive(true);
    resumeDriving(stop.then == RouteThen::DriveWithVehicleCamera);
    if (countsStop) Count += 1;
}

cw::Routine Main_Buses_Lumbrix::dropStop(cw::ObjectRef volume) { return dropOff(volume, dropStops); }

cw::Routine Main_Buses_Lumbrix::drop1Stop(cw::ObjectRef volume) { return dropOff(volume, drop1Stops); }

// Drop and Drop1 run the same steps on separate tables, so one level can hold a stop of each kind.
// The first row of the level is taken, and a level without one returns before the volume or the
// bus is touched. The table itself is read only before the first wait.
cw::Routine Main_Buses_Lumbrix::dropOff(cw::ObjectRef volume, const std::vector<DropStop>& table) {
    const DropStop* row = nullptr;
    for (const DropStop& s : table)
        if (s.level == LevelSelection_Lumbrix::LevelNo && !row) row = &s;
    if (!row) co_return;
    const DropStop stop = *row;  // the table may be read again while this waits
    snapTo(volume, stop.pose);
    co_await cw::waitSeconds(stop.settle);
    alight(stop.group);
    co_await cw::waitSeconds(stop.doorOpen);
    closeDoor();
    co_await cw::waitSeconds(stop.afterClose);
    if (stop.then == RouteThen::Complete) {
        gm()->Complete();
        co_return;
    }
    // Drives on to the level's next drop-off.
    setKinematic(false);
    gm()->UI->setActive(true);
    // Goes back to the camera chosen before the stop, which also hides the mesh again when that is
    // camera 1.
    chnage_cam_ontrigger(ind);
    Cam->setActive(false);
    if (stop.shown >= 0) gm()->OtherParking[stop.shown]->setActive(true);
    Downs[stop.group]->setActive(false);
}

cw::Routine Main_Buses_Lumbrix::pumpStop(cw::ObjectRef volume) {
    showBody(true);
    // Pose numbers run on through the levels in order, so a pose added in front of number 9, the
    // tenth, makes this line pick another one.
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
    // Three coins make 75 in LevelCash; the manager shows that amount and moves it to the total at
    // the next level set-up.
    PrefStore::SetInt(Keys::LevelCash, PrefStore::GetInt(Keys::LevelCash) + kCoinCash);
    MoveCoin->setActive(true);
    co_await cw::waitSeconds(2);
    MoveCoin->setActive(false);
}

void Main_Buses_Lumbrix::setKinematic(bool on) { gameObject().getComponent<cw::Rigidbody>()->isKinematic = on; }

void Main_Buses_Lumbrix::showBody(bool on) {
    gm()->plyar_mesh[VehicleSelection_Lumbrix::_index]->getComponent<cw::MeshRenderer>()->setEnabled(on);
}

// The bus is made kinematic before it is moved, so its speed does not carry it off the pose during
// the waits.
void Main_Buses_Lumbrix::snapTo(cw::ObjectRef volume, int pose) {
    volume->setActive(false);
    gm()->UI->setActive(false);
    setKinematic(true);
    cw::ObjectRef at = gm()->MIDPOS[pose];
    gameObject().setPosition(at->position());
    gameObject().setRotation(at->rotation());
}

// The body is shown because camera 1 may have hidden it. The numbers index the manager's passenger
// table, which covers all levels.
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

void Main_Buses_Lumbrix::alight(int group) {
    gm()->Rcc_Cam->setActive(false);
    Cam->setActive(true);
    showBody(true);
    Door->getComponent<cw::Animator>()->setBool("Door_Opner", true);
    gm()->Door_Sound->play();
    Downs[group]->setActive(true);
}

void Main_Buses_Lumbrix::closeDoor() {
    Door->getComponent<cw::Animator>()->setBool("Door_Opner", false);
    gm()->Door_Sound->play();
}

// board switched Rcc_Cam off, and it comes back only for DriveWithVehicleCamera.
void Main_Buses_Lumbrix::resumeDriving(bool vehicleCamera) {
    chnage_cam_ontrigger(ind);
    Cam->setActive(false);
    setKinematic(false);
    if (vehicleCamera) gm()->Rcc_Cam->setActive(true);
}

// The routines are not named here because they are started from their routine objects, not by
// name.
void Main_Buses_Lumbrix::describe(cw::ClassBuilder<Main_Buses_Lumbrix>& c) {
    using M = Main_Buses_Lumbrix;
    c.field("Door", &M::Door).field("Cam", &M::Cam).field("MoveCoin", &M::MoveCoin).field("Downs", &M::Downs)
        .field("buscam", &M::buscam).field("Coin", &M::Coin).field("ind", &M::ind).field("Count", &M::Count)
        .op("CameraSwitch", &M::CameraSwitch).op("chnage_cam_ontrigger", &M::chnage_cam_ontrigger)
        .op("streeng", &M::streeng).op("button", &M::button).op("tilt", &M::tilt)
        .staticField("plyer_instance", &M::plyer_instance);
}

CW_REGISTER(Main_Buses_Lumbrix);
