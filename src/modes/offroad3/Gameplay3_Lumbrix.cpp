/*
 * Drives one level of this mode from scene load to result panel. awake sets up the scenery, start
 * pose, horn and controls for the current level; after that the vehicle's contact script calls in
 * as stops are reached. Boarding ends through doorclosee and drop-off through drop. Both drop and
 * the contact script's finishing routines lead to Complete, whose CDly routine pays out and saves
 * progress, while fail leads to the failed panel. The level number and exit flags are static, so
 * they outlast a scene reload.
 */
#include "modes/offroad3/Gameplay3_Lumbrix.h"

#include <string>

#include "frontend/Levels3_Lumbrix.h"
#include "frontend/MenuWidgets.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/ManagerPieces.h"
#include "modes/offroad3/Playermode3_Lumbrix.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

cw::Ref<Gameplay3_Lumbrix> Gameplay3_Lumbrix::instance;
bool Gameplay3_Lumbrix::gameplaytogarage = false;
bool Gameplay3_Lumbrix::gameplaytoMOODSSELECTION = false;

namespace {

// Credited to TotalCash. The contact script has its own constant for totalBalance, so changing one
// leaves the other as it was.
constexpr int kReward = 500;

int level() { return Levels3_Lumbrix::LevelNo1; }

} // namespace

// Returned by reference to the static itself, so shared code works on the same level number that
// level() reads.
int& Gameplay3_Lumbrix::levelNo() const { return Levels3_Lumbrix::LevelNo1; }

void Gameplay3_Lumbrix::awake() {
    if (instance && instance.get() != this)
        destroy(object());
    else
        instance = this;
    app().targetFrameRate = 60;
    audio().listenerVolume = 1;
    time().timeScale = 1;
    // Every scene load starts on the wheel scheme, whatever was chosen in the previous level.
    streeng();
    Level[level()]->setActive(true);
    cw::ObjectRef car = vehicle();
    car->setActive(true);
    // startPositins needs one child per level, in level order; Level is indexed the same way.
    car->setPosition(startPositins->child(level())->position());
    car->setRotation(startPositins->child(level())->rotation());
    defaltsped[VehicleSelection_Lumbrix::_index]->setActive(true);
    terraintexturechange();
    horn->clip = hornclip[PrefStore::GetInt(Keys::horn)];
    app().sleepTimeout = -1;
    if (level() == 4) startbtnnn->setActive(true);
    // Has to come after the vehicle is activated above, because this opening hides it again; l_88
    // brings the vehicle and start button back when its cameras are done.
    if (level() == 6) {
        startbtnnn->setActive(false);
        vehicle()->setActive(false);
        startRoutine("l_88");
    }
}

// Only switches objects on and hides none, so it relies on a freshly loaded scene; a second call
// for another level would leave both grounds showing. Level 7 gets maintexture, level 2 gets its
// own ground plus snow and sky, and a level above 10 gets nothing.
void Gameplay3_Lumbrix::terraintexturechange() {
    const int n = level();
    if (n >= 4 && n <= 10) {
        maintexture->setActive(true);
    } else if (n == 1) {
        deserttexture->setActive(true);
    } else if (n == 2) {
        terraintexture->setActive(true);
        snowpart->setActive(true);
        scenes().looks().skybox = skysnow;
    } else if (n == 3) {
        rockterrain->setActive(true);
    } else if (n == 0) {
        rocktern2->setActive(true);
    }
}

// Only these three levels open with the INFO object; on the others the start button adds nothing
// here.
void Gameplay3_Lumbrix::startbtn() {
    if (level() == 0 || level() == 5 || level() == 8) INFO->setActive(true);
}

void Gameplay3_Lumbrix::Home() {
    scenes().load(SceneId::Splash_LOdings2);
    audio().listenerVolume = 1;
}

// Started by name from the shared Next, which has already put up the loading screen.
cw::Routine Gameplay3_Lumbrix::loadddd() {
    co_await cw::waitSeconds(4);
    // False means the last level was just played, so there is nothing to reload and the player
    // goes back to the main menu.
    if (!nextLevel()) {
        scenes().load(SceneId::MainMenu);
        gameplaytoMOODSSELECTION = true;
    }
    audio().listenerVolume = 1;
}

// Differs from the shared version in turning the chase camera on before the three cut-scene
// cameras go off.
cw::Routine Gameplay3_Lumbrix::skipppp() {
    l8fade->setActive(true);
    FADESHUTTER->setActive(false);
    co_await cw::waitSeconds(1.5);
    rcccam->setActive(true);
    for (int k = 0; k < 3; ++k) camskip[k]->setActive(false);
    l8fade->setActive(false);
    ui->setActive(true);
    cows->setActive(true);
    cows->setActive(false);
}

void Gameplay3_Lumbrix::highlight(int k) { menu::showOnly(controal_select_img, k); }

void Gameplay3_Lumbrix::streeng() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
    highlight(2);
}

void Gameplay3_Lumbrix::button() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
    highlight(0);
}

void Gameplay3_Lumbrix::tilt() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt;
    highlight(1);
}

// Conter says what the next press does: 1 picks the buttons, 0 picks the wheel, and each press
// flips it. Tilt is not part of this cycle and is reached only through tilt().
void Gameplay3_Lumbrix::SWitchCtrl_2() {
    if (Conter == 1) {
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
        highlight(0);
        Conter = 0;
    } else if (Conter == 0) {
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
        print("steering orking");
        highlight(2);
        Conter = 1;
    }
}

// Camera index 1 is the inside view, where the body mesh would block the picture, so it is hidden
// there and shown for the other cameras.
void Gameplay3_Lumbrix::Count_2() {
    if (Playermode3_Lumbrix::instance->ind == 1) {
        print("if");
        bodyShown(false);
    } else {
        print("else");
        bodyShown(true);
    }
}

void Gameplay3_Lumbrix::ad() { pieces::interstitial(ads()); }
void Gameplay3_Lumbrix::larg_on() { pieces::largeBannerOn(ads()); }
void Gameplay3_Lumbrix::banner_on() { pieces::bannerOn(ads()); }

void Gameplay3_Lumbrix::doorclosee() {
    doorclosebtn->setActive(false);  // one close per stop
    INFO->setActive(true);
    // The waiting passenger disappears as the door is closed, as if now on board.
    Playermode3_Lumbrix::instance->PICKPASNGER[level()]->setActive(false);
    startRoutine("dooorClosee");
}

// Undoes what the boarding trigger did: it had forced the body visible, switched the current
// camera off and set the drag to 50.
cw::Routine Gameplay3_Lumbrix::dooorClosee() {
    Count_2();
    cw::Ref<Playermode3_Lumbrix> pm = Playermode3_Lumbrix::instance;
    // ind was not changed by the stop, so the player returns to the camera used before it.
    pm->buscam[pm->ind]->setActive(true);
    co_await cw::waitSeconds(2.5);
    // Released only after the 2.5 second wait, so the vehicle is still held while the camera
    // settles.
    setDrag(0.01f);
    Playermode3_Lumbrix::instance->dooranimator->setBool("Door_Opner", false);
    // The stop took the driving controls (and the pause button) away; nothing else gives them back.
    ui->setActive(true);
}

void Gameplay3_Lumbrix::drop() {
    // A second press would end the level, and pay, a second time.
    dropdoorclosebtn->setActive(false);
    Playermode3_Lumbrix::instance->Door->getComponent<cw::Animator>()->setBool("Door_Opner", false);
    fade->setActive(true);
    startRoutine("droopp");
}

// The fade put up by drop covers these 5 seconds; CDly takes it down once the complete panel is
// showing.
cw::Routine Gameplay3_Lumbrix::droopp() {
    co_await cw::waitSeconds(5);
    Complete();
}

void Gameplay3_Lumbrix::Complete() { startRoutine("CDly"); }

// The ad comes after half a second and the panel 2 seconds later. Each run pays again, so Complete
// should be reached once per level.
cw::Routine Gameplay3_Lumbrix::CDly() {
    print("Complete");
    co_await cw::waitSeconds(0.5);
    ads().showInterstitial();
    co_await cw::waitSeconds(2);
    panels[2]->setActive(true);
    print(std::to_string(level()));
    panels[2]->setActive(true);
    fade->setActive(false);
    Playermode3_Lumbrix::instance->coins();
    // Keyed by the level just finished: completing level 3 writes 1 under the LevelsT key for 3.
    PrefStore::SetInt(indexedKey(Keys::Prefix::LevelsT, level()), 1);
    TotalCoins->text = std::to_string(kReward) + "$";
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + kReward);
}

void Gameplay3_Lumbrix::fail() {
    game->noteOff();
    print("Level fail");
    startRoutine("imageeeeeeWaste");
    // Stays muted behind the failed panel; resume, Home and the restart and next-level routines
    // set the volume back to 1.
    audio().listenerVolume = 0;
}

cw::Routine Gameplay3_Lumbrix::imageeeeeeWaste() {
    ui->setActive(false);
    lossimage->setActive(true);
    co_await cw::waitSeconds(2);
    lossimage->setActive(false);
    panels[1]->setActive(true);
    Playermode3_Lumbrix::instance->coins();
}

// Switches the renderer alone, so the mesh object itself stays active while hidden.
void Gameplay3_Lumbrix::bodyShown(bool on) const {
    plyar_mesh[VehicleSelection_Lumbrix::_index]->getComponent<cw::MeshRenderer>()->setEnabled(on);
}

// Moves the vehicle but leaves its velocity alone; the boarding and drop-off triggers raise the
// drag to 50 right after snapping.
void Gameplay3_Lumbrix::snapTo(const cw::ObjectRef& pose) const {
    cw::ObjectRef car = vehicle();
    car->setPosition(pose->position());
    car->setRotation(pose->rotation());
}

// Routines such as "CDly" and "droopp" are started by string, so a name changed here must be
// changed at its startRoutine call too.
void Gameplay3_Lumbrix::describe(cw::ClassBuilder<Gameplay3_Lumbrix>& c) {
    using M = Gameplay3_Lumbrix;
    describeShared(c);
    c.field("plyar_mesh", &M::plyar_mesh).field("controal_select_img", &M::controal_select_img)
        .field("cows", &M::cows).field("midd_postion", &M::midd_postion).field("end_position", &M::end_position)
        .field("TotalCoins", &M::TotalCoins).field("game", &M::game).field("Conter", &M::Conter)
        .op("startbtn", &M::startbtn).op("Home", &M::Home).op("streeng", &M::streeng).op("button", &M::button)
        .op("tilt", &M::tilt).op("SWitchCtrl_2", &M::SWitchCtrl_2).op("Count_2", &M::Count_2).op("ad", &M::ad)
        .op("larg_on", &M::larg_on).op("banner_on", &M::banner_on).op("doorclosee", &M::doorclosee)
        .op("drop", &M::drop).op("Complete", &M::Complete).op("terraintexturechange", &M::terraintexturechange)
        .routine("dooorClosee", &M::dooorClosee).routine("droopp", &M::droopp).routine("CDly", &M::CDly)
        .routine("imageeeeeeWaste", &M::imageeeeeeWaste).routine("loadddd", &M::loadddd)
        .staticField("instance", &M::instance).staticField("gameplaytogarage", &M::gameplaytogarage)
        .staticField("gameplaytoMOODSSELECTION", &M::gameplaytoMOODSSELECTION);
}

CW_REGISTER(Gameplay3_Lumbrix);
