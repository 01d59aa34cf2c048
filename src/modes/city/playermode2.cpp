/*
 * Turns the vehicle's contacts into level events. A trigger's tag picks the branch, which holds
 * the vehicle by drag or by making it kinematic, hides the controls and starts a routine. That
 * routine plays the scene over timed waits, then either gives the vehicle back or ends the level
 * through GMcity::com. Panels, cameras, path and vehicle are all reached through GM, while GMcity
 * comes back here through the static instance, to pay coins and to read the camera index.
 */
#include "modes/city/playermode2.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/TATARGETPOINTRGET.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "world/passengerpath.h"

cw::Ref<playermode2> playermode2::instance;

namespace {

void boxOff(const cw::ObjectRef& volume) { volume->getComponent<cw::BoxCollider>()->setEnabled(false); }

int level4() { return Levels4_Lumbrix::LevelNo4; }

} // namespace

void playermode2::awake() {
    ind = 0;
    // Sets normal speed in case the scene before it left another time scale.
    time().timeScale = 1;
    // GMcity::com and Count_2 use this without testing it for empty, so it has to be set before
    // either runs.
    instance = this;
}

void playermode2::onTriggerEnter(cw::ObjectRef other) {
    const std::string tag = other->tag();
    if (tag == "fail") {
        // The collider goes off first, so the same volume cannot report a second failure.
        boxOff(other);
        GM->fail();
    }
    if (tag == "carwash") {
        // Count_2 may have hidden the body for camera 1, and the outside view of the scene needs
        // it.
        bodyShown(true);
        setDrag(8);
        other->child(0)->setActive(false);
        GM->uimain->setActive(false);
        setDrag(8);
        GM->washmac->setActive(true);
        GM->washmacidle->setActive(false);
        startRoutine(wash(), "wash");
    }
    if (tag == "Mpick") {
        stopAt(other);
        // This group is chosen by LevelSelection::levelNO, while pickKk branches on
        // Levels4_Lumbrix::LevelNo4. They are separate numbers, so keep them apart when changing
        // either.
        PASNGERPICK[LevelSelection::levelNO]->setActive(true);
        other->child(1)->setActive(false);
        other->child(2)->setActive(true);
        startRoutine(pickKk(other), "pickKk");
    }
    if (tag == "npick") {
        stopAt(other);
        other->child(1)->setActive(false);
        other->child(2)->setActive(true);
        startRoutine(pickK(other), "pickK");
        // Stops on levels 1 and 2 need a fourth child; on the others it is not looked up.
        if (level4() == 1 || level4() == 2) other->child(3)->setActive(true);
    }
    if (tag == "mdROP") {
        bodyShown(true);
        boxOff(other);
        GM->uimain->setActive(false);
        // Kinematic holds the bus through the scene. DROP releases it and also clears the _call
        // flag set below.
        setKinematic(true);
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        TATARGETPOINTRGET::instance->_call = true;
        startRoutine(DROP(), "DROP");
    }
    if (tag == "l_4gam") {
        // Slows the bus instead of freezing it. fadeel4 sets the drag back to 0 five seconds
        // later.
        setDrag(10);
        GM->uimain->setActive(false);
        bodyShown(true);
        GM->fade2->setActive(true);
        boxOff(other);
        other->child(0)->setActive(false);
        other->child(1)->setActive(false);
        other->child(2)->setActive(true);
        buscam[ind]->setActive(false);
        GM->rcccamera->setActive(false);
        startRoutine(fadeel4(), "fadeel4");
        buscam[ind]->setActive(true);
        other->child(1)->setActive(false);
    }
    if (tag == "PALACEGATE") {
        GM->GATE01->setEnabled(true);
        GM->GATE02->setEnabled(true);
    }
    // The pick-ups each pay 50 and show their screen for 1.8 seconds. The diamond does the work of
    // item in place and shows two screens, the coin one and its own.
    if (tag == "gift") {
        item(other);
        startRoutine(trueFalse(screenGift), "trueFalse");
    } else if (tag == "diamond") {
        checkPointCount += 1;
        other->child(0)->setActive(false);
        other->child(1)->setActive(true);
        startRoutine(trueFalse(screenCoin), "trueFalse");
        PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + 50);
        GM->EarningTxt->text = std::to_string(PrefStore::GetInt(Keys::TotalCash));
        boxOff(other);
        startRoutine(trueFalse(screenDiamond), "trueFalse");
    } else if (tag == "coin") {
        item(other);
        startRoutine(trueFalse(screenCoin), "trueFalse");
    } else if (tag == "heart") {
        item(other);
        startRoutine(trueFalse(screenHeart), "trueFalse");
    }
    // The warning lasts as long as the vehicle is inside, as onTriggerExit turns it off.
    if (tag == "LFuel") GM->lowfuelimage->setActive(true);
    if (tag == "L_3FF") {
        startRoutine(rokja(), "rokja");
        boxOff(other);
        // The drag stays at 10 until the refuelling routine petrolll in GMcity sets it to 0. rokja
        // only brings up the fuel panel, one second from now.
        setDrag(10);
        other->child(0)->setActive(false);
    }
    if (tag == "levl02") {
        other->child(0)->setActive(false);
        setDrag(50);
        CHARACTER->setActive(true);
        GM->uimain->setActive(false);
        GM->panchercamera->setActive(true);
        startRoutine(lvl(), "lvl");
    }
    if (tag == "l_3") {
        bodyShown(true);
        GM->lev1_end_bus->getComponent<passengerpath>()->setEnabled(true);
        setKinematic(true);
        // Switching the whole object off removes the marker and the trigger in one go, so boxOff
        // is not needed.
        other->setActive(false);
        TATARGETPOINTRGET::instance->_call = true;
        DUMMYS[VehicleSelection_Lumbrix::_index]->setActive(true);
        GM->uimain->setActive(false);
        GM->l_3scn->setActive(true);
        startRoutine(lvlss3(), "lvlss3");
    }
}

// The item model goes, its effect shows, and the cash is paid once.
void playermode2::item(const cw::ObjectRef& other) {
    checkPointCount += 1;
    other->child(0)->setActive(false);
    other->child(1)->setActive(true);
    // Stored before the label is written, since the label reads the total back: 120 becomes 170 in
    // both places.
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + 50);
    GM->EarningTxt->text = std::to_string(PrefStore::GetInt(Keys::TotalCash));
    // With the collider off, driving through again pays nothing.
    boxOff(other);
}

void playermode2::onTriggerExit(cw::ObjectRef other) {
    if (other->tag() == "LFuel") GM->lowfuelimage->setActive(false);
}

void playermode2::onCollisionEnter(cw::ObjectRef other) {
    // Only untagged objects draw a remark; contact with a tagged one ends here.
    if (other->tag() != "Untagged") return;
    const int r = random().range(0, 4);
    randomSound->clip = audioSources[random().range(0, audioSources.size())];
    randomSound->play();
    Note[r]->setActive(true);
    // Called by name, so the string must match the noteOff entry in describe.
    invoke("noteOff", 2.7f);
}

void playermode2::noteOff() {
    // Clears all five notes, not just the last one shown, so hits in quick succession leave none
    // behind. Note must therefore hold at least five entries.
    for (int k = 0; k <= 4; ++k) Note[k]->setActive(false);
}

// Switches every camera off before turning one on, so a single one stays active. With three
// cameras ind runs 0, 1, 2, 0, and Count_2 later reads it to decide on the body mesh.
void playermode2::CameraSwitch() {
    for (int k = 0; k < buscam.size(); ++k) {
        buscam[k]->setActive(false);
        print(std::to_string(k));
    }
    ind = ind >= buscam.size() - 1 ? 0 : ind + 1;
    buscam[ind]->setActive(true);
}

void playermode2::COINS() {
    EARNCOIN->text = std::to_string(coinsCount);
    // The 650 is added on the label only. With 100 coins the labels read 100 and 750, and the
    // stored balance grows by 100.
    TOTALCOIN->text = std::to_string(coinsCount + 650);
    EARNCOIN->gameObject().setActive(true);
    TOTALCOIN->gameObject().setActive(true);
    PrefStore::SetInt(Keys::totalBalance, PrefStore::GetInt(Keys::totalBalance) + coinsCount);
}

// The object is taken by value, so the routine keeps its own reference across the wait.
cw::Routine playermode2::trueFalse(cw::ObjectRef check) {
    check->setActive(true);
    co_await cw::waitSeconds(1.8);
    check->setActive(false);
}

cw::Routine playermode2::wash() {
    co_await cw::waitSeconds(4.5);
    GM->com();
}

cw::Routine playermode2::rokja() {
    co_await cw::waitSeconds(1);
    GM->FUELMAIN->setActive(true);
}

// The fade covers the first two seconds, group 4 shows for the next three, and then the controls
// return and the drag is released.
cw::Routine playermode2::fadeel4() {
    co_await cw::waitSeconds(2);
    GM->fade2->setActive(false);
    PASNGERPICK[4]->setActive(true);
    co_await cw::waitSeconds(3);
    PASNGERPICK[4]->setActive(false);
    GM->uimain->setActive(true);
    setDrag(0);
}

cw::Routine playermode2::lvl() {
    co_await cw::waitSeconds(8);
    // The fade is up for a second before the vehicle is moved, so the jump to the mid-level pose
    // is not seen. mid_pss needs a child for the current level number.
    GM->fade2->setActive(true);
    co_await cw::waitSeconds(1);
    GM->panchercamera->setActive(false);
    cw::ObjectRef mid = GM->mid_pss->child(level4());
    GM->vehicle()->setPosition(mid->position());
    GM->vehicle()->setRotation(mid->rotation());
    GM->fade2->setActive(false);
    CHARACTER->setActive(false);
    GM->uimain->setActive(true);
    // The route goes from its second stretch to its third, matching the new position.
    GM->path->child(1)->setActive(false);
    GM->path->child(2)->setActive(true);
}

// The scene lasts 5 + 4 = 9 seconds and ends the level. The _call flag raised on contact is
// cleared after the first five.
cw::Routine playermode2::lvlss3() {
    if (level4() == 1) {
        GM->uimain->setActive(false);
        print("i m level5");
        GM->UI->setActive(true);
    }
    door("Door_Opner", false);
    co_await cw::waitSeconds(5);
    TATARGETPOINTRGET::instance->_call = false;
    co_await cw::waitSeconds(4);
    door("Door_Opner", true);
    GM->com();
}

cw::Routine playermode2::DROP() {
    // Read once before the waits, so the group hidden nine seconds later is the one that was
    // shown.
    const int group = LevelSelection::levelNO;
    co_await cw::waitSeconds(0.5);
    DROPPASNGER[group]->setActive(true);
    co_await cw::waitSeconds(9);
    gameObject().child(1)->setActive(false);
    DROPPASNGER[group]->setActive(false);
    door("doorOpen", false);
    door("doorClose", true);
    TATARGETPOINTRGET::instance->_call = false;
    // The bus is released before com starts the completion sequence.
    setKinematic(false);
    GM->com();
}

// The level number is read once and picks the script. Levels 0 and 1 take 10 + 2.5 = 12.5 seconds,
// level 4 takes 10.5, level 2 takes 5.5 and the rest 2.5. All of them then meet at the common
// ending.
cw::Routine playermode2::pickK(cw::ObjectRef other) {
    const int level = level4();
    openForBoarding();
    if (level == 0) {
        co_await walkIn(10);
        boarded(other);
        co_await cw::waitSeconds(2.5);
    } else if (level == 1) {
        PASNGERPICK[4]->setActive(true);
        co_await walkIn(10);
        boarded(other);
        PASNGERPICK[4]->setActive(false);
        GM->leve2_end_point->setActive(true);
        co_await cw::waitSeconds(2.5);
    } else if (level == 4) {
        PASNGERPICK[1]->setActive(true);
        co_await walkIn(8);
        boarded(other);
        PASNGERPICK[1]->setActive(true);
        co_await cw::waitSeconds(2.5);
    } else if (level == 2) {
        // There is no walkIn on this level, so the fade raised by openForBoarding stays up until
        // the common ending lifts it.
        print("lev3");
        GM->uimain->setActive(false);
        co_await cw::waitSeconds(3);
        GM->UI->setActive(true);
        co_await cw::waitSeconds(2.5);
    } else {
        co_await cw::waitSeconds(2.5);
    }
    GM->fade2->setActive(false);
    GM->path->child(0)->setActive(false);
    GM->path->child(1)->setActive(true);
    // Undoes what stopAt did: the bus answers to physics again, the controls return and a light
    // drag of 0.1 is set.
    setKinematic(false);
    GM->uimain->setActive(true);
    setDrag(0.1f);
}

cw::Routine playermode2::pickKk(cw::ObjectRef other) {
    const int level = level4();
    openForBoarding();
    // Level 0 boards here and then takes the last branch below for its one-second pause. Level 1
    // boards here too and goes on to its own branch.
    if (level == 0 || level == 1) {
        co_await walkIn(10);
        boarded(other);
    }
    if (level == 1) {
        PASNGERPICK[4]->setActive(false);
        GM->leve2_end_point->setActive(true);
        PASNGERPICK[level4()]->setActive(true);
        co_await cw::waitSeconds(1);
    } else if (level == 4) {
        co_await walkIn(8);
        boarded(other);
        co_await cw::waitSeconds(1);
    } else {
        co_await cw::waitSeconds(1);
    }
    GM->path->child(1)->setActive(true);
    // The bus is free two seconds before the controls come back.
    setKinematic(false);
    GM->fade2->setActive(false);
    co_await cw::waitSeconds(2);
    GM->uimain->setActive(true);
    if (level == 2) {
        // Level 2 takes the controls away again in the same step, with no wait between, and goes
        // on to its own closing scene.
        GM->uimain->setActive(false);
        print("i m level5");
        co_await cw::waitSeconds(4.5);
        GM->path->child(0)->setActive(false);
        GM->UI->setActive(true);
    }
    setDrag(0.1f);
    // stopAt forced the body visible, so the rule for the current camera is applied again.
    GM->Count_2();
}

// At a pick-up stop the bus shows, stops dead with the door shut and the stop's volume
// and marker go.
void playermode2::stopAt(const cw::ObjectRef& stop) {
    bodyShown(true);
    GM->uimain->setActive(false);
    // A kinematic body is not moved by forces, so the bus stays put until pickK or pickKk clears
    // this.
    setKinematic(true);
    door("Door_Opner", false);
    boxOff(stop);
    stop->child(0)->setActive(false);
}

void playermode2::openForBoarding() {
    GM->fade2->setActive(true);
    leve_2_dorr->setActive(false);
    door("Door_Opner", true);
}

// The fade lifts while the passengers walk in: await what this returns.
cw::WaitAwaiter playermode2::walkIn(double seconds) const {
    GM->fade2->setActive(false);
    return cw::waitSeconds(seconds);
}

// Aboard: the stop's passengers go and the next stretch of path shows.
void playermode2::boarded(const cw::ObjectRef& stop) const {
    stop->child(2)->setActive(false);
    GM->path->child(1)->setActive(true);
}

void playermode2::bodyShown(bool on) const {
    GM->plyar_mesh[VehicleSelection_Lumbrix::_index]->getComponent<cw::MeshRenderer>()->setEnabled(on);
}

// Goes through GMcity, so both scripts set the drag on the same selected vehicle.
void playermode2::setDrag(float drag) const { GM->setDrag(drag); }

void playermode2::setKinematic(bool on) const {
    GM->vehicle()->getComponent<cw::Rigidbody>()->isKinematic = on;
}

void playermode2::door(const char* name, bool on) const { dooranimator->setBool(name, on); }

void playermode2::describe(cw::ClassBuilder<playermode2>& c) {
    using M = playermode2;
    // The wording of noteOff matters beyond this table, because onCollisionEnter invokes it by
    // that string.
    c.field("GM", &M::GM).field("PASNGERPICK", &M::PASNGERPICK).field("DROPPASNGER", &M::DROPPASNGER)
        .field("Note", &M::Note).field("DUMMYS", &M::DUMMYS).field("buscam", &M::buscam).field("ind", &M::ind)
        .field("CHARACTER", &M::CHARACTER).field("screenGift", &M::screenGift)
        .field("screenDiamond", &M::screenDiamond).field("screenCoin", &M::screenCoin)
        .field("screenHeart", &M::screenHeart).field("randomSound", &M::randomSound)
        .field("audioSources", &M::audioSources).field("coinsCount", &M::coinsCount)
        .field("EARNCOIN", &M::EARNCOIN).field("TOTALCOIN", &M::TOTALCOIN).field("dooranimator", &M::dooranimator)
        .field("leve_2_dorr", &M::leve_2_dorr).field("checkPointCount", &M::checkPointCount)
        .op("CameraSwitch", &M::CameraSwitch).op("COINS", &M::COINS).op("noteOff", &M::noteOff)
        .routine("wash", &M::wash).routine("pickKk", &M::pickKk).routine("pickK", &M::pickK)
        .routine("DROP", &M::DROP).routine("fadeel4", &M::fadeel4).routine("rokja", &M::rokja)
        .routine("lvl", &M::lvl).routine("lvlss3", &M::lvlss3).routine("trueFalse", &M::trueFalse)
        .staticField("instance", &M::instance);
}

CW_REGISTER(playermode2);
