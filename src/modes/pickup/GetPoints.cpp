/*
 * Turns what the bus touches into score, health, fuel and passenger stops, for both the level mode
 * and free mode. Entering a trigger is sorted by tag and handled at once, while a parking stop
 * builds up over repeated stay callbacks until its gauge is full, then starts the boarding or the
 * drop-off. MoveFromParking later gives the bus back to the player. isBusInFreeMode decides which
 * manager supplies the camera and controls. Effects are switched on directly and off again by
 * delayed calls.
 */
#include "modes/pickup/GetPoints.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "modes/pickup/CameraShake.h"
#include "modes/pickup/FreeModeGameManager.h"
#include "modes/pickup/GamePlayScript.h"
#include "modes/pickup/charcterAssignation.h"
#include "platform/GameObject.h"
#include "platform/Minimap.h"
#include "platform/World.h"

// Set in awake; GamePlayScript reads Score and triggers the blast effects through it.
cw::Ref<GetPoints> GetPoints::instance;

namespace {

// An index worked out from an int the scene file sets (`ParkingNo - 1`): added wide and
// saturated, so it cannot overflow; a result outside the array stays outside it, and
// indexing with it is skipped with a warning.
int indexPlus(int base, int offset) {
    // A ParkingNo of 1 with offset -1 gives 0, the first entry. INT_MIN with -1 would overflow an
    // int; here the sum is formed in 64 bits and clamped back to INT_MIN.
    const long long i = static_cast<long long>(base) + offset;
    return static_cast<int>(std::clamp<long long>(i, INT_MIN, INT_MAX));
}

// The bus the vehicle camera follows; its child 0 is the stop view, child 1 the coin effect.
cw::ObjectRef cameraTarget(const cw::ObjectRef& rccCamera) {
    return rccCamera->getComponent<cw::ChaseCamera>()->playerCar->object();
}

// The camera the player looks through carries the shake.
void enableShake(const cw::Script& self) {
    self.findWithTag("MainCamera")->getComponent<CameraShake>()->setEnabled(true);
}

} // namespace

// Both components are taken from this object, so the script has to sit on the bus itself.
void GetPoints::awake() {
    instance = this;
    BusController = gameObject().getComponent<cw::VehicleController>();
    BusRigid = gameObject().getComponent<cw::Rigidbody>();
}

void GetPoints::start() {
    // Leaves before GamePlayScript::instance is used, since free mode is run by a different
    // manager.
    if (isBusInFreeMode) return;
    // Level 2 begins with its two passengers already aboard.
    if (GamePlayScript::instance->LevelIndex == 1) {
        // walkOut creates as many passengers as TotalPassenger says. The count normally comes from
        // a pick-up stop, which this level does not need before its drop-off.
        counter = 2;
        TotalPassenger = 2;
    }
}

void GetPoints::update() {
    if (isBusInFreeMode) return;
    auto& gp = GamePlayScript::instance;
    if (gp->useFuelConsumption) {
        // Drains a hundredth of the tank each second: a full tank lasts about 100 seconds, and the
        // warning below comes on after about 70.
        fuelRefillImg->setFillAmount(fuelRefillImg->fillAmount() - time().deltaTime * 0.01f);
        if (fuelRefillImg->fillAmount() < 0.3f) OutofFuel->setActive(true);
        // The flag lets the failure be scheduled once, although the gauge stays at zero on the
        // following frames. Comparing with exactly 0 counts on the image holding its fill there
        // instead of going below.
        if (fuelRefillImg->fillAmount() == 0.0f && !isFuelFinish) {
            isFuelFinish = true;
            invoke("LevelFail", 0.1f);
        }
    }
    // Health is checked on every level, not just those that show the health bar, and has its own
    // flag for the same reason as the fuel.
    if (HealthImg->fillAmount() == 0.0f && !isHeathEmpty) {
        isHeathEmpty = true;
        invoke("LevelFail", 0.1f);
    }
}

// Each new contact with a hurdle costs a tenth, so a full bar lasts about ten hits. Staying in
// contact costs nothing more.
void GetPoints::onCollisionEnter(cw::ObjectRef other) {
    if (other->tag() == "Hurdle") HealthImg->setFillAmount(HealthImg->fillAmount() - 0.1f);
}

void GetPoints::onTriggerEnter(cw::ObjectRef other) {
    // The tag is copied first because the branches below switch off or destroy the object it came
    // from. Pick-ups are removed on contact so that each one counts once.
    const std::string tag = other->tag();
    if (tag == "Failed") {
        other->setActive(false);
        if (isBusInFreeMode) FreeModeGameManager::instance->LevelFailed();
        else GamePlayScript::instance->LevelFailed();
    }
    if (tag == "Fuel") {
        wellDonePartice->setActive(true);
        other->setActive(false);
        fuelRefillImg->setFillAmount(1);
        // The low-fuel warning is not cleared by update, so the refill has to do it.
        OutofFuel->setActive(false);
        TankIsFull->setActive(true);
        invoke("OffTankIsFull", 2);
    }
    if (tag == "Coin") {
        other->setActive(false);
        CoinImg->setActive(true);
        Score += 10;
        CoinParticle->setActive(true);
        // The coin effect sits on the bus, not on the coin, so it travels along. OffCoinParticle
        // ends it after 1.5 seconds, one second before the coin image goes.
        cameraTarget(managerCamera())->child(1)->setActive(true);
        invoke("OffCoinParticle", 1.5f);
        invoke("offCoinImage", 2.5f);
    }
    if (tag == "Gift") collectGift(other, GiftParticle);
    if (tag == "Bomb") {
        BombBlastSounds();
        other->setActive(false);
        enableShake(*this);
        // Stops the bus where the bomb went off; the failure follows 3.5 seconds later, leaving
        // time for the blast.
        cameraTarget(GamePlayScript::instance->RCCCamera)->getComponent<cw::Rigidbody>()->isKinematic = true;
        BlastParticles->setActive(true);
        BlastParticles->setPosition(other->position());
        invoke("LeveledFailed", 3.5f);
    }
    if (tag == "GreenDiamond") collectGift(other, GreenDiamondParticle);
    if (tag == "BlueDiamond") collectGift(other, SkyBlueDiamondParticle);
    if (tag == "PurpleDiamond") collectGift(other, PurpleDiamondParticle);
    if (tag == "Star") collectGift(other, StarParticle);
    if (tag == "Prop") {
        other->setActive(false);
        CoinImg->setActive(true);
        Score += 10;
        showNextSpell();
        invoke("offCoinImage", 2.5f);
        // OffTankIsFull also hides the spell effect just shown, which is why it is scheduled here
        // although no fuel is involved.
        invoke("OffTankIsFull", 1.5f);
    }
    if (tag == "Health") {
        CollectSounds();
        other->setActive(false);
        // Gives back as much as one and a half hurdle hits take.
        HealthImg->setFillAmount(HealthImg->fillAmount() + 0.15f);
        showNextSpell();
        invoke("OffTankIsFull", 1.5f);
    }
    if (tag == "Time") {
        CollectSounds();
        destroy(other);
        // Free mode has no level timer.
        if (!isBusInFreeMode) GamePlayScript::instance->TotalTime += 10;
        showNextSpell();
        invoke("OffTankIsFull", 1.5f);
    }
}

// Shared by the gift, the star and the three diamonds, which differ only in their effect.
// OffGiftParticle switches off all five effects, so the delayed call need not know which one was
// shown.
void GetPoints::collectGift(cw::ObjectRef volume, cw::ObjectRef effect) {
    CollectSounds();
    volume->setActive(false);
    CoinImg->setActive(true);
    Score += 10;
    effect->setActive(true);
    invoke("OffGiftParticle", 1);
    invoke("offCoinImage", 2.5f);
}

// Steps through effects 0, 1 and 2 and leaves particleCounter one past the one shown. The wrap
// happens at the start of a call, not after the increment, so that after the third effect the
// counter is still 3 and OffTankIsFull finds index 2. SpellParticle needs at least three entries.
void GetPoints::showNextSpell() {
    if (particleCounter == 3) particleCounter = 0;
    SpellParticle[particleCounter]->setActive(true);
    particleCounter += 1;
}

// Runs again and again while the bus stands in a trigger. Each call returns early until the bus is
// slow enough, lined up and has waited for the gauge; the part after the gauge test then completes
// the stop in a single call.
void GetPoints::onTriggerStay(cw::ObjectRef other) {
    if (other->tag() != "parking") return;
    // A finished stop switches its trigger off; a contact source that still reports
    // it must not start the stop over.
    auto trigger = other->getComponent<cw::BoxCollider>();
    if (trigger && !trigger->enabled()) return;

    parkingcounter += 1;
    // Written as a negated "less than", so a speed that is not a number counts as moving.
    if (!(BusController->speed < 1.0f)) return;

    auto record = other->getComponent<charcterAssignation>();
    // target is kept as a member because CheckForWrongway uses it later.
    target = record->Target;
    nodeAngle = target->localEulerAngles().y;
    transformAngle = gameObject().localEulerAngles().y;
    angleDifference = transformAngle - nodeAngle;
    stableAngle = std::fabs(angleDifference);
    // Accepts up to 20 degrees either way, and the upper range covers the jump from 360 to 0. A
    // bus at 355 and a target at 5 differ by 350, really 10 degrees, and pass; a bus at 30 with
    // the same target differs by 25 and is refused.
    if (!((stableAngle >= 340.0f && stableAngle <= 360.0f) || stableAngle <= 20.0f)) {
        isIncorrectRotation = false;
        WrongPark->setActive(true);
        return;
    }
    // Going by the code, this flag is true when the angle is accepted and false when it is
    // refused.
    isIncorrectRotation = true;

    // In free mode gp is bound but not used: both uses below sit behind a test of isBusInFreeMode.
    auto& gp = GamePlayScript::instance;
    const cw::ObjectRef camera = managerCamera();
    managerControls()->setActive(false);
    print("parkingenter");
    camera->getComponent<cw::ChaseCamera>()->TPSAutoReverse = false;
    // From the first accepted call the bus is frozen and its controls are hidden, so it cannot
    // roll out while the gauge fills. MoveFromParking undoes both.
    BusRigid->isKinematic = true;
    parkingImage->gameObject().setActive(true);
    // Fills half the gauge per second of physics time, so a stop takes two seconds. With a fixed
    // step of 0.02 seconds that is 0.01 per call, about 100 calls.
    parkingImage->setFillAmount(parkingImage->fillAmount() + time().fixedDeltaTime * 0.5f);
    if (parkingImage->fillAmount() < 1.0f) return;

    camera->child(0)->setActive(false);
    // Kept for loopDelayForFreeMode, which picks the passenger group by it.
    if (isBusInFreeMode) ParkingNo = record->ParkingNo;
    cameraTarget(camera)->child(0)->setActive(true);
    // This is what the enabled test at the top looks for; without it the full stop would run again
    // on the next callback.
    trigger->setEnabled(false);

    // The planes and pick-up markers belong to the shared instance, while walkers and stop type
    // come from the record on this trigger.
    auto& shared = charcterAssignation::instance;
    // A stop marked as both kinds counts as a pick-up, because that is tested first.
    if (record->isPickPoint) {
        shared->PickPointPlane1->setActive(false);
        destroy(other->getComponent<cw::MinimapMarker>());
        shared->pickpoint1->setActive(false);
        for (auto& walker : record->Charcters) {
            walker->setPath(paths[0]);
            walker->startMove();
        }
        // Remembered for the drop-off: as many passengers leave as were sent walking here.
        TotalPassenger = record->Charcters.size();
    } else if (record->isDropPoint) {
        shared->PickPointPlane2->setActive(false);
        shared->pickpoint2->setActive(false);
        if (isBusInFreeMode) {
            destroy(other->getComponent<cw::MinimapMarker>());
            startRoutine(loopDelayForFreeMode(), "loopDelayForFreeMode");
        } else {
            startDropOff(gp->LevelIndex);
        }
    }

    if (!isBusInFreeMode && gp->Level[gp->LevelIndex].isPickAndDropMission) {
        destroy(other->getComponent<cw::MinimapMarker>());
        // Opens the drop-off stop once the pick-up is done. A record without one, such as the last
        // stop, simply opens nothing.
        if (record->DropParkingPoint) record->DropParkingPoint->setActive(true);
    }

    // Emptied so that the next stop starts from zero and not from a full gauge.
    parkingImage->setFillAmount(0);
    BusDoorSounds();
    BusDoor->setBool("OpenDoor", true);
}

// Clears the warning and the gauge, so a stop left before it is finished has to be waited out from
// the beginning.
void GetPoints::onTriggerExit(cw::ObjectRef other) {
    if (other->tag() != "parking") return;
    WrongPark->setActive(false);
    parkingImage->setFillAmount(0);
    parkingImage->gameObject().setActive(false);
}

// The index counts from 0, so case 1 belongs to the second level. Each drop-off is started under
// the name it is registered with in describe.
void GetPoints::startDropOff(int levelIndex) {
    switch (levelIndex) {
        case 1: startRoutine(loopDelay1(), "loopDelay1"); break;
        case 2: startRoutine(loopDelay2(), "loopDelay2"); break;
        case 3: startRoutine(loopDelay3(), "loopDelay3"); break;
        case 4: startRoutine(loopDelay4(), "loopDelay4"); break;
        case 5: startRoutine(loopDelay5(), "loopDelay5"); break;
        case 6: startRoutine(loopDelay6(), "loopDelay6"); break;
        case 7: startRoutine(loopDelay7(), "loopDelay7"); break;
        case 8: startRoutine(loopDelay8(), "loopDelay8"); break;
        case 9: startRoutine(loopDelay9(), "loopDelay9"); break;
        case 10: startRoutine(loopDelay10(), "loopDelay10"); break;
        case 11: startRoutine(loopDelay11(), "loopDelay11"); break;
        case 12: startRoutine(loopDelay12(), "loopDelay12"); break;
        case 14: startRoutine(loopDelay14(), "loopDelay14"); break;
        default: break;  // levels 1 and 14 end at their pick-up
    }
}

// n selects both the passenger and the outer path, so group and OuterPath need an entry for each n
// that walkOut passes.
cw::ObjectRef GetPoints::createAlighting(const cw::Array<cw::ObjectRef>& group, int n) {
    cw::ObjectRef passenger = instantiate(group[n], characterPoint->parent());
    Character.push_back(passenger);
    // The copy shares its parent with characterPoint, so the same local position puts it on the
    // same spot.
    passenger->setLocalPosition(characterPoint->localPosition());
    auto walker = passenger->getComponent<cw::PathFollower>();
    walker->setPath(OuterPath[n]);
    walker->startMove();
    return passenger;
}

// The group is taken by value because the routine outlives the call that starts it and keeps its
// own copy across the waits. With three passengers one leaves at 0, 0.5 and 1 second and the
// routine ends at 1.5. With none, the one-by-one form ends without waiting.
cw::Routine GetPoints::walkOut(cw::Array<cw::ObjectRef> group, bool allAtOnce) {
    if (allAtOnce) {
        for (int n = 0; n < TotalPassenger; ++n) createAlighting(group, n);
        co_await cw::waitSeconds(0.5);
        co_return;
    }
    for (int n = 0; n < TotalPassenger; ++n) {
        createAlighting(group, n);
        co_await cw::waitSeconds(0.5);
    }
}

// These are plain functions that return the walkOut routine, so the group is looked up when the
// drop-off starts. The number matches the level index, not the group: loopDelay5 uses
// CharacterLevel2, for example. The group must hold at least TotalPassenger entries.
cw::Routine GetPoints::loopDelay1() { return walkOut(GamePlayScript::instance->CharacterLevel2, false); }
cw::Routine GetPoints::loopDelay2() { return walkOut(GamePlayScript::instance->CharacterLevel3, false); }
cw::Routine GetPoints::loopDelay3() { return walkOut(GamePlayScript::instance->CharacterLevel4, false); }
cw::Routine GetPoints::loopDelay4() { return walkOut(GamePlayScript::instance->CharacterLevel5, false); }
cw::Routine GetPoints::loopDelay5() { return walkOut(GamePlayScript::instance->CharacterLevel2, false); }
cw::Routine GetPoints::loopDelay6() { return walkOut(GamePlayScript::instance->CharacterLevel7, false); }
cw::Routine GetPoints::loopDelay7() { return walkOut(GamePlayScript::instance->CharacterLevel4, false); }
cw::Routine GetPoints::loopDelay8() { return walkOut(GamePlayScript::instance->CharacterLevel9, false); }
cw::Routine GetPoints::loopDelay9() { return walkOut(GamePlayScript::instance->CharacterLevel2, false); }
cw::Routine GetPoints::loopDelay10() { return walkOut(GamePlayScript::instance->CharacterLevel5, false); }
cw::Routine GetPoints::loopDelay11() { return walkOut(GamePlayScript::instance->CharacterLevel2, false); }
cw::Routine GetPoints::loopDelay12() { return walkOut(GamePlayScript::instance->CharacterLevel2, false); }
// The one drop-off where the passengers leave together.
cw::Routine GetPoints::loopDelay14() { return walkOut(GamePlayScript::instance->CharacterLevel2, true); }

cw::Routine GetPoints::loopDelayForFreeMode() {
    // ParkingNo counts from 1 while Characters counts from 0, so stop 3 uses entry 2.
    const int group = indexPlus(ParkingNo, -1);
    return walkOut(FreeModeGameManager::instance->Characters[group].CharactersInDropPoint, false);
}

// Ends a stop: frees the body, shows the controls and swaps the stop view on the bus back for the
// driving camera, the reverse of what onTriggerStay switched.
void GetPoints::MoveFromParking() {
    BusRigid->isKinematic = false;
    const cw::ObjectRef camera = managerCamera();
    managerControls()->setActive(true);
    camera->child(0)->setActive(true);
    // Free mode tracks its legs on the manager, not here.
    if (!isBusInFreeMode) isInFinish = true;
    cameraTarget(camera)->child(0)->setActive(false);
}

// Asking for the manager by mode at each call lets the stop code serve both modes without touching
// the other manager.
cw::ObjectRef GetPoints::managerControls() const {
    if (isBusInFreeMode) return FreeModeGameManager::instance->AllControlls;
    return GamePlayScript::instance->AllControlls;
}

cw::ObjectRef GetPoints::managerCamera() const {
    if (isBusInFreeMode) return FreeModeGameManager::instance->RCCCamera;
    return GamePlayScript::instance->RCCCamera;
}

// The four sounds share the one AudioSource on the bus. BombBlastSounds is also called by
// GamePlayScript for the timed bomb.
void GetPoints::BusDoorSounds() { gameObject().getComponent<cw::AudioSource>()->playOneShot(BusDoorSound); }
void GetPoints::BombBlastSounds() { gameObject().getComponent<cw::AudioSource>()->playOneShot(BlastSound); }
void GetPoints::CollectSounds() { gameObject().getComponent<cw::AudioSource>()->playOneShot(CollectSound); }
void GetPoints::CheckpointSounds() { gameObject().getComponent<cw::AudioSource>()->playOneShot(checkpointSound); }

void GetPoints::fadeImg() {
    BusDoor->setBool("OpenDoor", true);
    FadeImg->setActive(false);
}

// Needs target, which onTriggerStay sets at a stop. It compares world angles and just prints; no
// game state depends on it.
void GetPoints::CheckForWrongway() {
    float difference = target->eulerAngles().y - gameObject().eulerAngles().y;
    if (std::fabs(difference) <= 20.0f) print("Its facing");
}

// Scheduled for an empty tank or empty health; LeveledFailed does the same for a bomb. They exist
// as methods of this class so that invoke can reach them by name.
void GetPoints::LevelFail() { GamePlayScript::instance->LevelFailed(); }
void GetPoints::LeveledFailed() { GamePlayScript::instance->LevelFailed(); }

void GetPoints::offCoinImage() { CoinImg->setActive(false); }

void GetPoints::OffTankIsFull() {
    TankIsFull->setActive(false);
    wellDonePartice->setActive(false);
    // particleCounter is one past the effect last shown. It is 0 until the first spell effect, and
    // then there is nothing to hide.
    if (particleCounter > 0) SpellParticle[particleCounter - 1]->setActive(false);
}

void GetPoints::OffCoinParticle() { cameraTarget(managerCamera())->child(1)->setActive(false); }

void GetPoints::OffGiftParticle() {
    GreenDiamondParticle->setActive(false);
    SkyBlueDiamondParticle->setActive(false);
    PurpleDiamondParticle->setActive(false);
    StarParticle->setActive(false);
    GiftParticle->setActive(false);
}

// The names given to invoke and startRoutine in this class have their entries here, so a renamed
// method needs its string changed in both places. Helpers called directly, such as walkOut and
// collectGift, are not listed.
void GetPoints::describe(cw::ClassBuilder<GetPoints>& c) {
    c.field("CollectSound", &GetPoints::CollectSound)
        .field("BlastSound", &GetPoints::BlastSound)
        .field("BusDoorSound", &GetPoints::BusDoorSound)
        .field("checkpointSound", &GetPoints::checkpointSound)
        .field("BusDoor", &GetPoints::BusDoor)
        .field("parkingImage", &GetPoints::parkingImage)
        .field("CoinImg", &GetPoints::CoinImg)
        .field("FadeImg", &GetPoints::FadeImg)
        .field("HealthImg", &GetPoints::HealthImg)
        .field("fuelRefillImg", &GetPoints::fuelRefillImg)
        .field("OutofFuel", &GetPoints::OutofFuel)
        .field("TankIsFull", &GetPoints::TankIsFull)
        .field("wellDonePartice", &GetPoints::wellDonePartice)
        .field("CoinParticle", &GetPoints::CoinParticle)
        .field("GiftParticle", &GetPoints::GiftParticle)
        .field("GreenDiamondParticle", &GetPoints::GreenDiamondParticle)
        .field("SkyBlueDiamondParticle", &GetPoints::SkyBlueDiamondParticle)
        .field("PurpleDiamondParticle", &GetPoints::PurpleDiamondParticle)
        .field("StarParticle", &GetPoints::StarParticle)
        .field("BlastParticles", &GetPoints::BlastParticles)
        .field("BombBlastParticle", &GetPoints::BombBlastParticle)
        .field("SpellParticle", &GetPoints::SpellParticle)
        .field("target", &GetPoints::target)
        .field("WrongPark", &GetPoints::WrongPark)
        .field("BusController", &GetPoints::BusController)
        .field("BusRigid", &GetPoints::BusRigid)
        .field("paths", &GetPoints::paths)
        .field("OuterPath", &GetPoints::OuterPath)
        .field("characterPoint", &GetPoints::characterPoint)
        .field("Character", &GetPoints::Character)
        .field("TempCharacter", &GetPoints::TempCharacter)
        .field("Score", &GetPoints::Score)
        .field("counter", &GetPoints::counter)
        .field("TotalPassenger", &GetPoints::TotalPassenger)
        .field("isInFinish", &GetPoints::isInFinish)
        .field("particleCounter", &GetPoints::particleCounter)
        .field("i", &GetPoints::i)
        .field("parkingcounter", &GetPoints::parkingcounter)
        .field("nodeAngle", &GetPoints::nodeAngle)
        .field("transformAngle", &GetPoints::transformAngle)
        .field("angleDifference", &GetPoints::angleDifference)
        .field("stableAngle", &GetPoints::stableAngle)
        .field("isIncorrectRotation", &GetPoints::isIncorrectRotation)
        .field("isFuelFinish", &GetPoints::isFuelFinish)
        .field("isHeathEmpty", &GetPoints::isHeathEmpty)
        .field("isBusInFreeMode", &GetPoints::isBusInFreeMode)
        .field("ParkingNo", &GetPoints::ParkingNo)
        .op("BusDoorSounds", &GetPoints::BusDoorSounds)
        .op("BombBlastSounds", &GetPoints::BombBlastSounds)
        .op("CollectSounds", &GetPoints::CollectSounds)
        .op("CheckpointSounds", &GetPoints::CheckpointSounds)
        .op("fadeImg", &GetPoints::fadeImg)
        .op("CheckForWrongway", &GetPoints::CheckForWrongway)
        .op("MoveFromParking", &GetPoints::MoveFromParking)
        .op("LevelFail", &GetPoints::LevelFail)
        .op("LeveledFailed", &GetPoints::LeveledFailed)
        .op("offCoinImage", &GetPoints::offCoinImage)
        .op("OffTankIsFull", &GetPoints::OffTankIsFull)
        .op("OffCoinParticle", &GetPoints::OffCoinParticle)
        .op("OffGiftParticle", &GetPoints::OffGiftParticle)
        .routine("loopDelay1", &GetPoints::loopDelay1)
        .routine("loopDelay2", &GetPoints::loopDelay2)
        .routine("loopDelay3", &GetPoints::loopDelay3)
        .routine("loopDelay4", &GetPoints::loopDelay4)
        .routine("loopDelay5", &GetPoints::loopDelay5)
        .routine("loopDelay6", &GetPoints::loopDelay6)
        .routine("loopDelay7", &GetPoints::loopDelay7)
        .routine("loopDelay8", &GetPoints::loopDelay8)
        .routine("loopDelay9", &GetPoints::loopDelay9)
        .routine("loopDelay10", &GetPoints::loopDelay10)
        .routine("loopDelay11", &GetPoints::loopDelay11)
        .routine("loopDelay12", &GetPoints::loopDelay12)
        .routine("loopDelay14", &GetPoints::loopDelay14)
        .routine("loopDelayForFreeMode", &GetPoints::loopDelayForFreeMode)
        .staticField("instance", &GetPoints::instance);
}

CW_REGISTER(GetPoints);
