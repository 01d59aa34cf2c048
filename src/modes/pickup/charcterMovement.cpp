/*
 * Runs on each passenger but keeps the tally on the shared GetPoints instance, so the passenger
 * who completes the group acts for all. SetParentObj handles boarding and CheckAllPassenger
 * alighting; both close the door and schedule PassengerInBus. That method branches on the active
 * scene: free mode removes the passengers and swaps the stop point, while the pick-up scene ends
 * the level or drives on. The scene's manager and GetPoints must have published their instances
 * before these methods run.
 */
#include "modes/pickup/charcterMovement.h"

#include "modes/pickup/FreeModeGameManager.h"
#include "modes/pickup/GamePlayScript.h"
#include "modes/pickup/GetPoints.h"
#include "modes/pickup/charcterAssignation.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/SceneId.h"

namespace {

bool inScene(const cw::Script& s, const char* name) { return s.scenes().activeName() == name; }

void cameraAutoReverseOn(const cw::ObjectRef& rccCamera) {
    rccCamera->getComponent<cw::ChaseCamera>()->TPSAutoReverse = true;
}

} // namespace

// Any other scene leaves Bus as it was. The reference is read once, so the manager must have
// chosen ActiveVehicle by now.
void charcterMovement::start() {
    if (inScene(*this, SceneId::GamePlay)) Bus = GamePlayScript::instance->ActiveVehicle;
    else if (inScene(*this, SceneId::FreeMode)) Bus = FreeModeGameManager::instance->ActiveVehicle;
}

void charcterMovement::SetParentObj() {
    auto& bus = GetPoints::instance;
    // As a child of the bus, the passenger travels with it.
    gameObject().setParent(Bus);
    bus->TempCharacter.push_back(object());
    bus->counter += 1;
    // Of a group of three, the first two return here and the third goes on to close the door.
    if (bus->counter != bus->TotalPassenger) return;

    bus->BusDoorSounds();
    bus->BusDoor->setBool("CloseDoor", true);
    if (inScene(*this, SceneId::GamePlay)) {
        cameraAutoReverseOn(GamePlayScript::instance->RCCCamera);
        if (GamePlayScript::instance->LevelIndex == 0) charcterAssignation::instance->PickPointPlane1->setActive(false);
    } else if (inScene(*this, SceneId::FreeMode)) {
        cameraAutoReverseOn(FreeModeGameManager::instance->RCCCamera);
        bus->isInFinish = true;
    }
    // Called by name, so the string must match the entry in describe.
    invoke("PassengerInBus", 2.5f);
}

void charcterMovement::CheckAllPassenger() {
    auto& bus = GetPoints::instance;
    // An empty parent detaches the passenger, which then no longer moves with the bus.
    gameObject().setParent({});
    bus->counter -= 1;
    const bool pickUp = inScene(*this, SceneId::GamePlay);
    // Level 2's passengers start aboard: any one of them arriving completes the group.
    if (pickUp && GamePlayScript::instance->LevelIndex == 1) bus->counter = 0;
    if (bus->counter != 0) return;

    bus->BusDoorSounds();
    bus->BusDoor->setBool("CloseDoor", true);
    if (pickUp) {
        cameraAutoReverseOn(GamePlayScript::instance->RCCCamera);
        int index = GamePlayScript::instance->LevelIndex;
        if (index == 0) charcterAssignation::instance->PickPointPlane2->setActive(false);
        // Makes PassengerInBus complete this level instead of sending the bus on.
        if (index == 1) bus->isInFinish = true;
    } else if (inScene(*this, SceneId::FreeMode)) {
        cameraAutoReverseOn(FreeModeGameManager::instance->RCCCamera);
        bus->isInFinish = false;
        bus->TotalPassenger = 0;
    }
    invoke("PassengerInBus", 2.5f);
}

void charcterMovement::PassengerInBus() {
    if (inScene(*this, SceneId::FreeMode)) {
        auto& fm = FreeModeGameManager::instance;
        auto& bus = GetPoints::instance;
        bus->BusDoor->setBool("OpenDoor", false);
        bus->BusDoor->setBool("CloseDoor", false);
        bus->MoveFromParking();
        // The two flags must differ for anything to happen: a finished pick-up is followed by a
        // drop point, a finished drop by a new pick-up point.
        if (fm->isPickUp && !fm->isDrop) {
            DestroyChar();
            destroy(fm->TempPickPoint);
            fm->InstantiateDropPoint();
        } else if (fm->isDrop && !fm->isPickUp) {
            DestroyCharDrop();
            destroy(fm->TempDropPoint);
            fm->InstantiatePickPoint();
        }
        return;
    }
    if (!inScene(*this, SceneId::GamePlay)) return;
    auto& gp = GamePlayScript::instance;
    auto& bus = GetPoints::instance;
    const int index = gp->LevelIndex;
    // These two levels end with a completed group whatever isInFinish says.
    if (index == 0 || index == 13) {
        gp->LevelComplete();
        return;
    }
    // Not the last stop yet: the door flags are reset for the next one and the bus is released.
    if (!bus->isInFinish) {
        bus->BusDoor->setBool("OpenDoor", false);
        bus->BusDoor->setBool("CloseDoor", false);
        bus->MoveFromParking();
        return;
    }
    if ((index >= 1 && index <= 7) || index == 10 || index == 11 || index == 12) {
        gp->LevelComplete();
    } else if (index == 8) {
        // This level also depends on the score: 70 completes it, 69 fails it.
        if (bus->Score >= 70) gp->LevelComplete();
        else gp->LevelFailed();
    } else if (index == 9 || index == 14) {
        gp->LevelComplete();
    }
}

void charcterMovement::DestroyChar() {
    auto& bus = GetPoints::instance;
    for (auto& passenger : bus->TempCharacter) destroy(passenger);
    bus->TempCharacter.clear();
}

// Empties Character, whereas DestroyChar empties TempCharacter, the list filled on boarding.
void charcterMovement::DestroyCharDrop() {
    auto& bus = GetPoints::instance;
    for (auto& passenger : bus->Character) destroy(passenger);
    bus->Character.clear();
}

void charcterMovement::describe(cw::ClassBuilder<charcterMovement>& c) {
    c.field("Bus", &charcterMovement::Bus)
        .op("SetParentObj", &charcterMovement::SetParentObj)
        .op("CheckAllPassenger", &charcterMovement::CheckAllPassenger)
        .op("PassengerInBus", &charcterMovement::PassengerInBus)
        .op("DestroyChar", &charcterMovement::DestroyChar)
        .op("DestroyCharDrop", &charcterMovement::DestroyCharDrop);
}

CW_REGISTER(charcterMovement);
