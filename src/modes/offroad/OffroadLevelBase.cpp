/*
 * Runs what the off-road managers share: timed camera openings and cut-scenes, pausing, restarting
 * or leaving a level, and the speed and drag buttons. Retsart, Next, togarage and GAMEPLAYTOMODE
 * each start a routine and show the loading screen at once; the scene change follows a few seconds
 * later inside the routine. Level number and exit flags come through virtual accessors, so the
 * same routines work on whatever state a manager supplies. The selected vehicle is looked up
 * afresh through the garage index whenever it is needed.
 */
#include "modes/offroad/OffroadLevelBase.h"

#include "frontend/MenuWidgets.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/ManagerPieces.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/SceneId.h"

namespace {

constexpr float kHold = 8;  // drag that holds the vehicle during a cut-scene
constexpr float kRelease = 0.01f;

} // namespace

// The index has to be valid for defaltsped and Speedbost too, since setSpeed uses it on both.
cw::ObjectRef OffroadLevelBase::vehicle() const { return player[VehicleSelection_Lumbrix::_index]; }

void OffroadLevelBase::setDrag(float drag) const { vehicle()->getComponent<cw::Rigidbody>()->drag = drag; }

// 2000 MB gives level 1 and the shorter view, 4000 gives level 2, 8000 gives level 3; a size that
// meets none of the tests keeps the level already set.
void OffroadLevelBase::quality() {
    const int memory = app().systemMemoryMB;
    if (memory < 2500) {
        app().qualityLevel = 1;
        mycamera->farClipPlane = 150;
    }
    if (memory > 3000 && memory < 5000) {
        app().qualityLevel = 2;
        return;
    }
    if (memory > 5000) app().qualityLevel = 3;
}

// The early cuts switch the next camera on before the old one goes off, so one of them stays
// active; the later cuts swap behind l8fade instead. The waits add up to about 15.5 seconds.
cw::Routine OffroadLevelBase::l_88() {
    l_8cams[0]->setActive(true);
    co_await cw::waitSeconds(4);
    l_8cams[1]->setActive(true);
    l_8cams[0]->setActive(false);
    co_await cw::waitSeconds(2);
    l_8cams[2]->setActive(true);
    l_8cams[1]->setActive(false);
    co_await cw::waitSeconds(3);
    l_8cams[3]->setActive(true);
    l_8cams[2]->setActive(false);
    l8sound->setActive(true);
    l8fade->setActive(true);
    l_8cams[3]->setActive(false);
    co_await cw::waitSeconds(0.01f);
    l82nd->setActive(true);
    l8fade->setActive(false);
    l81st->setActive(false);
    l_8cams[4]->setActive(true);
    l_8cams[3]->setActive(false);
    co_await cw::waitSeconds(2);
    l8fade->setActive(true);
    l_8cams[4]->setActive(false);
    co_await cw::waitSeconds(0.01f);
    l_8cams[5]->setActive(true);
    l8fade->setActive(false);
    POPULATIONL8->setActive(true);
    co_await cw::waitSeconds(4);
    l8fade->setActive(true);
    co_await cw::waitSeconds(0.5f);
    l_8cams[5]->setActive(false);
    l8fade->setActive(false);
    POPULATIONL8->setActive(false);
    l82nd->setActive(false);
    // Gives back the vehicle and start button that Gameplay3_Lumbrix::awake hides on level 6
    // before it starts this routine.
    vehicle()->setActive(true);
    startbtnnn->setActive(true);
    EXTRAL_8->setActive(true);
}

void OffroadLevelBase::INFORMATOIN() { Instruction[levelNo()]->setActive(true); }

void OffroadLevelBase::INFOOK() { Instruction[levelNo()]->setActive(false); }

void OffroadLevelBase::Pause() {
    panels[0]->setActive(true);
    audio().listenerVolume = 0;
}

void OffroadLevelBase::resume() {
    time().timeScale = 1;
    DAP();
    // Undoes the mute set by Pause; the routes that restart or go to the next level restore the
    // volume for the same reason.
    audio().listenerVolume = 1;
}

void OffroadLevelBase::DAP() { menu::hideAll(panels); }

void OffroadLevelBase::Retsart() {
    startRoutine(Loading(), "Loading");
    LoadingL->setActive(true);
}

cw::Routine OffroadLevelBase::Loading() {
    co_await cw::waitSeconds(3);
    pieces::reload(*this);
    audio().listenerVolume = 1;
}

void OffroadLevelBase::reee() { pieces::reload(*this); }

void OffroadLevelBase::Next() {
    time().timeScale = 1;
    // Started by name because the routine belongs to the derived manager, whose describe must
    // register it under exactly this string.
    startRoutine("loadddd");
    LoadingL->setActive(true);
    audio().listenerVolume = 1;
}

bool OffroadLevelBase::nextLevel() { return pieces::nextLevel(*this, levelNo(), Level.size()); }

void OffroadLevelBase::togarage() {
    startRoutine(garagee(), "garagee");
    LoadingL->setActive(true);
}

cw::Routine OffroadLevelBase::garagee() {
    co_await cw::waitSeconds(5);
    // Set before the load, so the flag is already in place when the next scene starts.
    toGarageFlag() = true;
    scenes().load(SceneId::Privicypanel);
}

void OffroadLevelBase::GAMEPLAYTOMODE() {
    startRoutine(GOMODE(), "GOMODE");
    LoadingL->setActive(true);
}

cw::Routine OffroadLevelBase::GOMODE() {
    co_await cw::waitSeconds(5);
    toModesFlag() = true;
    scenes().load(SceneId::Privicypanel);
}

// skipppp is virtual, so a manager's override is the one that runs.
void OffroadLevelBase::skip() { startRoutine(skipppp(), "skipppp"); }

cw::Routine OffroadLevelBase::skipppp() {
    l8fade->setActive(true);
    FADESHUTTER->setActive(false);
    co_await cw::waitSeconds(1.5f);
    // camskip needs at least three entries.
    for (int k = 0; k < 3; ++k) camskip[k]->setActive(false);
    rcccam->setActive(true);
    l8fade->setActive(false);
    ui->setActive(true);
}

// These three each set their own flag and clear no other, so flags set earlier stay true.
void OffroadLevelBase::FIVEHUMD() { FUELimagebar->setBool("FUEL0", true); }
void OffroadLevelBase::sevenHUMD() { FUELimagebar->setBool("FUEL1", true); }
void OffroadLevelBase::tenhundrd() { FUELimagebar->setBool("FUEL2", true); }

void OffroadLevelBase::Up() { setDrag(1); }
void OffroadLevelBase::own() { setDrag(kRelease); }

// Exactly one of the two indicator objects is left showing for the selected vehicle. X2, for
// example, sets speed 45 and torque 5500 and shows defaltsped; default1 sets 70 and 8000 and shows
// Speedbost.
void OffroadLevelBase::setSpeed(float maxSpeed, float torque, bool defaultShown) {
    auto controller = vehicle()->getComponent<cw::VehicleController>();
    controller->maxspeed = maxSpeed;
    controller->maxEngineTorque = torque;
    defaltsped[VehicleSelection_Lumbrix::_index]->setActive(defaultShown);
    Speedbost[VehicleSelection_Lumbrix::_index]->setActive(!defaultShown);
}

void OffroadLevelBase::X2() { setSpeed(45, 5500, true); }
void OffroadLevelBase::speedboost2() { setSpeed(45, 4000, true); }
void OffroadLevelBase::speedboost3() { setSpeed(40, 4000, true); }
void OffroadLevelBase::default1() { setSpeed(70, 8000, false); }
void OffroadLevelBase::default2() { setSpeed(70, 7000, false); }
void OffroadLevelBase::default3() { setSpeed(40, 7000, false); }

void OffroadLevelBase::levelanimation(cw::ObjectRef other, float time) {
    startRoutine(levelanimationCorontine(other, time), "levelanimationCorontine");
}

cw::Routine OffroadLevelBase::levelanimationCorontine(cw::ObjectRef other, float time) {
    ui->setActive(false);
    setDrag(kHold);
    rcccam->setActive(false);
    // Stays disabled after the cut-scene, so driving through the volume again does not replay it.
    other->getComponent<cw::BoxCollider>()->setEnabled(false);
    other->child(0)->setActive(true);
    co_await cw::waitSeconds(time);
    rcccam->setActive(true);
    // Without this the vehicle would keep the heavy cut-scene drag once the controls return.
    setDrag(kRelease);
    ui->setActive(true);
    skipbtn->setActive(false);
    other->child(0)->setActive(false);
}
