/*
 * Plays a timed cut-scene for the vehicle picked in `VehicleSelection_Lumbrix::_index`. `start`
 * shows that vehicle's standing driver and bus, and one routine then does the rest, with its waits
 * setting the order. The playable vehicle appears after 6 + 2 + 5 + 1 + 2 = 16 s.
 */
#include "frontend/DRIVERSCENE.h"

#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/GameObject.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "world/passengerpath.h"

cw::Ref<DRIVERSCENE> DRIVERSCENE::instance;

void DRIVERSCENE::start() {
    instance = this;
    // The index is used as it is, so each per-vehicle array needs an element there.
    const int v = VehicleSelection_Lumbrix::_index;
    DRIVER[v]->setActive(true);
    BUSES[v]->setActive(true);
    startRoutine(WalkIn(), "WalkIn");
}

cw::Routine DRIVERSCENE::WalkIn() {
    // Kept in a local across the waits, so a later change of the selection cannot mix two vehicles
    // in one sequence.
    const int v = VehicleSelection_Lumbrix::_index;
    // "currentVehicle" is never written, so this is door animator 0.
    const int door = PrefStore::GetInt(Keys::currentVehicle);

    co_await cw::waitSeconds(6);

    fade->setActive(true);
    co_await cw::waitSeconds(2);

    // There is no wait between removing the fade and swapping the drivers, so both happen in the
    // same step.
    fade->setActive(false);
    DRIVER2[v]->setActive(true);
    DRIVER[v]->setActive(false);
    busAmins[door]->setBool("doorOpen", true);
    co_await cw::waitSeconds(5);

    driveramin[v]->setBool("WALK", true);
    // The path component is enabled together with the walk animation, and the figure is hidden 3 s
    // later.
    DRIVER2[v]->getComponent<passengerpath>()->setEnabled(true);
    co_await cw::waitSeconds(1);

    busAmins[door]->setBool("doorOpen", false);
    fade->setActive(true);
    co_await cw::waitSeconds(2);

    DRIVER2[v]->setActive(false);
    busAmins[door]->setBool("doorClose", true);
    gameObject().setActive(false);  // ends this sequence once the step is done
    player[v]->setActive(true);
    strtbtn->setActive(true);
    fade->setActive(false);
}

void DRIVERSCENE::describe(cw::ClassBuilder<DRIVERSCENE>& c) {
    c.field("DRIVER", &DRIVERSCENE::DRIVER)
        .field("DRIVER2", &DRIVERSCENE::DRIVER2)
        .field("BUSES", &DRIVERSCENE::BUSES)
        .field("player", &DRIVERSCENE::player)
        .field("fade", &DRIVERSCENE::fade)
        .field("strtbtn", &DRIVERSCENE::strtbtn)
        .field("busAmins", &DRIVERSCENE::busAmins)
        .field("driveramin", &DRIVERSCENE::driveramin)
        .routine("WalkIn", &DRIVERSCENE::WalkIn)
        .staticField("instance", &DRIVERSCENE::instance);
}

CW_REGISTER(DRIVERSCENE);
