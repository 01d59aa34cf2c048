/*
 * Runs a parking level from its intro to its end panels. On awake it switches on the chosen level
 * and vehicle, sets the vehicle on the level's start pose and starts two timed routines that bring
 * in the driving view and the engine button. Leaving the level goes through a routine that waits
 * three seconds and then loads a scene. The level number is static and so outlives a reload: Next
 * raises it before loading the active scene again, while Restart leaves it as it is. Completion
 * writes the level's key and the reward to PrefStore.
 */
#include "modes/parking/GamePlay_Lumbrix.h"

#include <exception>
#include <string>

#include "frontend/Levels2_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

cw::Ref<GamePlay_Lumbrix> GamePlay_Lumbrix::instance_parking;

namespace {

constexpr int kReward = 500;
// Released gas and brake share this scale, which is larger than both pressed scales, so a pedal
// shrinks while held.
constexpr float kPedalUp = 1.1658f;
constexpr float kGasDown = 0.8876051f;
constexpr float kBrakeDown = 1.012512f;
constexpr float kPlayVolume = 0.2f;

void setScale(const cw::ObjectRef& o, float s) { o->setLocalScale(cw::Vec3{s, s, s}); }

} // namespace

void GamePlay_Lumbrix::awake() {
    numbers = 0;
    app().sleepTimeout = -1;
    if (instance_parking && instance_parking.get() != this)
        destroy(object());
    else
        instance_parking = this;
    Conter = 0;
    audio().listenerVolume = 0.3f;
    RccCam->setActive(false);
    // This index must fit levelstwo, Starpos and starCams alike, and the vehicle index must fit
    // Players, bushmeshh and interiour; neither is range-checked here.
    const int level = Levels2_Lumbrix::LevelNo1;
    levelstwo[level]->setActive(true);
    cw::ObjectRef vehicle = Players[VehicleSelection_Lumbrix::_index];
    vehicle->setActive(true);
    vehicle->setPosition(Starpos[level]->position());
    vehicle->setRotation(Starpos[level]->rotation());
    // Both routines start together, so their waits overlap: the driving camera and controls appear
    // after 10 seconds and the engine button after 11, not 21.
    startRoutine(LecelDly(), "LecelDly");
    startRoutine(animat(), "animat");
}

cw::Routine GamePlay_Lumbrix::LecelDly() {
    co_await cw::waitSeconds(10);
    starCams[Levels2_Lumbrix::LevelNo1]->setActive(false);
    RccCam->setActive(true);
    RCCanbves->setActive(true);
}

cw::Routine GamePlay_Lumbrix::animat() {
    co_await cw::waitSeconds(11);
    enggen_btn->setActive(true);
    print("6second_dealy_ok");
}

// The coach waits with its engine off (no idle hum through the intro) until ENGINE is pressed.
void GamePlay_Lumbrix::StartEngineClick() {
    Ui->setActive(true);
    // A vehicle without a controller component is skipped, but Ui is shown all the same.
    if (auto car = Players[VehicleSelection_Lumbrix::_index]->getComponent<cw::VehicleController>()) car->startEngine();
}

void GamePlay_Lumbrix::Rceup() { setScale(gas, kPedalUp); }
void GamePlay_Lumbrix::RceDown() { setScale(gas, kGasDown); }
void GamePlay_Lumbrix::brkup() { setScale(brack, kPedalUp); }
void GamePlay_Lumbrix::brkDown() { setScale(brack, kBrakeDown); }

// Panel order here is 0 failed, 1 pause, 2 complete, unlike the off-road managers, where 0 is
// pause and 1 is failed.
void GamePlay_Lumbrix::Pause() {
    panels[1]->setActive(true);
    audio().listenerVolume = 0;
}

void GamePlay_Lumbrix::Resume() {
    // Pause mutes the listener without remembering the earlier level, so a fixed play volume is
    // set again here, as it is in Next, Restart and Home.
    audio().listenerVolume = kPlayVolume;
    HAP();
}

void GamePlay_Lumbrix::HAP() {
    for (int k = 0; k < panels.size(); ++k) panels[k]->setActive(false);
}

void GamePlay_Lumbrix::Fail() { panels[0]->setActive(true); }

void GamePlay_Lumbrix::Complete() { startRoutine(C_Dly(), "C_Dly"); }

// Vehicles go off at once, the interstitial is requested after 0.5 seconds, and the panel, key and
// coins follow 2 seconds later. Nothing is saved before that last step.
cw::Routine GamePlay_Lumbrix::C_Dly() {
    congrates->setActive(true);
    for (int k = 0; k < Players.size(); ++k) Players[k]->setActive(false);
    co_await cw::waitSeconds(0.5);
    ads().showInterstitial();
    co_await cw::waitSeconds(2);
    const int level = Levels2_Lumbrix::LevelNo1;
    panels[2]->setActive(true);
    // The level index is appended without a separator, so level 3 logs "Level_NO_Mode_23".
    EventCall("Level_NO_Mode_2" + std::to_string(level));
    congrates->setActive(false);
    PrefStore::SetInt(indexedKey(Keys::Prefix::Levels, level), 1);
    // The label shows the reward alone, "500$", not the balance. The balance grows by the same
    // amount on every completion, replays included: 1200 becomes 1700.
    TotalCoins->text = std::to_string(kReward) + "$";
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + kReward);
}

void GamePlay_Lumbrix::Next() {
    hideWindows();
    loding->setActive(true);
    audio().listenerVolume = kPlayVolume;
    startRoutine(DlayNext(), "DlayNext");
}

cw::Routine GamePlay_Lumbrix::DlayNext() {
    co_await cw::waitSeconds(3);
    // With 10 entries in levelstwo, levels 0 to 8 move on by one and reload, while level 9 is the
    // last and goes to the main menu.
    if (Levels2_Lumbrix::LevelNo1 < levelstwo.size() - 1) {
        Levels2_Lumbrix::LevelNo1 += 1;
        scenes().load(scenes().activeBuildIndex());
    } else {
        scenes().load(SceneId::MainMenu);
    }
}

void GamePlay_Lumbrix::Restart() {
    hideWindows();
    loding->setActive(true);
    audio().listenerVolume = kPlayVolume;
    for (int k = 0; k < Players.size(); ++k) Players[k]->setActive(false);
    startRoutine(RestartDlay(), "RestartDlay");
}

cw::Routine GamePlay_Lumbrix::RestartDlay() {
    co_await cw::waitSeconds(3);
    scenes().load(scenes().activeBuildIndex());
}

void GamePlay_Lumbrix::Home() {
    audio().listenerVolume = kPlayVolume;
    startRoutine(Hdly(), "Hdly");
}

cw::Routine GamePlay_Lumbrix::Hdly() {
    co_await cw::waitSeconds(3);
    scenes().load(SceneId::Splash_LOdings2);
}

// The count runs in threes: press 1 shows the interior, presses 2 and 3 show the body, and press 3
// also resets the count so that press 4 is inside again.
void GamePlay_Lumbrix::Count() {
    numbers += 1;
    print("count" + std::to_string(numbers));
    if (numbers == 1) {
        showInterior(true);
    } else {
        showInterior(false);
        if (numbers == 3) numbers = 0;
    }
}

void GamePlay_Lumbrix::showInterior(bool inside) {
    const int v = VehicleSelection_Lumbrix::_index;
    // Only the body's renderer is switched, so its object stays active while the interior is
    // shown.
    bushmeshh[v]->getComponent<cw::MeshRenderer>()->setEnabled(!inside);
    interiour[v]->setActive(inside);
}

void GamePlay_Lumbrix::Dragsss() { startRoutine(drags(), "drags"); }

cw::Routine GamePlay_Lumbrix::drags() {
    Players[VehicleSelection_Lumbrix::_index]->getComponent<cw::Rigidbody>()->drag = 5;
    co_await cw::waitSeconds(1.5);
    // The closing drag is a fixed value, not whatever the body had before the brake.
    Players[VehicleSelection_Lumbrix::_index]->getComponent<cw::Rigidbody>()->drag = 0.001f;
}

void GamePlay_Lumbrix::streeng() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel; }
void GamePlay_Lumbrix::button() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons; }
void GamePlay_Lumbrix::tilt() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt; }

void GamePlay_Lumbrix::SWitchCtrl(int conter) {
    switch (conter) {
    case 0: streeng(); break;
    case 1: button(); break;
    case 2: tilt(); break;
    default: break;
    }
}

// Conter holds this toggle's next step, not the active scheme: choosing through SWitchCtrl or a
// direct button leaves it unchanged. Tilt is not part of this cycle.
void GamePlay_Lumbrix::SWitchCtrl_2() {
    if (Conter == 0) {
        streeng();
        print("steering orking");
        Conter = 1;
    } else if (Conter == 1) {
        button();
        Conter = 0;
    }
}

void GamePlay_Lumbrix::EventCall(std::string eventToCall) {
    // A standard exception from analytics is printed and dropped here; otherwise it would end
    // C_Dly before the level key and coins are saved.
    try {
        analytics().logEvent(eventToCall);
    } catch (const std::exception& e) {
        print(e.what());
    }
}

void GamePlay_Lumbrix::ad() {
    // This request depends on ram_ok, whereas the one in C_Dly is made without that check.
    if (ads().ram_ok) ads().showInterstitial();
}

// Works as a pair with banner_on: each shows its own banner place and hides the other's, so the
// two swap.
void GamePlay_Lumbrix::larg_on() {
    if (!ads().ram_ok) return;
    ads().showBanner(cw::BannerPlace::TopLeft, 350);
    ads().hideBanner(cw::BannerPlace::Top);
}

void GamePlay_Lumbrix::banner_on() {
    if (!ads().ram_ok) return;
    ads().hideBanner(cw::BannerPlace::TopLeft);
    ads().showBanner(cw::BannerPlace::Top);
}

// Needs at least three panels, whereas HAP closes however many there are.
void GamePlay_Lumbrix::hideWindows() {
    for (int k = 0; k <= 2; ++k) panels[k]->setActive(false);
}

void GamePlay_Lumbrix::describe(cw::ClassBuilder<GamePlay_Lumbrix>& c) {
    using M = GamePlay_Lumbrix;
    // Routine names registered below match the strings given to startRoutine, so keep the two in
    // step when renaming.
    c.field("Ui", &M::Ui).field("gas", &M::gas).field("brack", &M::brack).field("Youloss", &M::Youloss)
        .field("RccCam", &M::RccCam).field("RCCanbves", &M::RCCanbves).field("congrates", &M::congrates)
        .field("loding", &M::loding).field("panels", &M::panels).field("levelstwo", &M::levelstwo)
        .field("Starpos", &M::Starpos).field("Players", &M::Players).field("starCams", &M::starCams)
        .field("lastpoint", &M::lastpoint).field("interiour", &M::interiour).field("bushmeshh", &M::bushmeshh)
        .field("TotalCoins", &M::TotalCoins).field("Heart1", &M::Heart1).field("Heart2", &M::Heart2)
        .field("Heart3", &M::Heart3).field("EMoJI", &M::EMoJI).field("enggen_btn", &M::enggen_btn)
        .field("failcount", &M::failcount).field("numbers", &M::numbers).field("Conter", &M::Conter)
        .op("StartEngineClick", &M::StartEngineClick).op("Rceup", &M::Rceup).op("RceDown", &M::RceDown)
        .op("brkup", &M::brkup).op("brkDown", &M::brkDown).op("Pause", &M::Pause).op("Resume", &M::Resume)
        .op("HAP", &M::HAP).op("Fail", &M::Fail).op("Complete", &M::Complete).op("Next", &M::Next)
        .op("Restart", &M::Restart).op("Home", &M::Home).op("Count", &M::Count).op("Dragsss", &M::Dragsss)
        .op("streeng", &M::streeng).op("button", &M::button).op("tilt", &M::tilt)
        .op("SWitchCtrl", &M::SWitchCtrl).op("SWitchCtrl_2", &M::SWitchCtrl_2).op("EventCall", &M::EventCall)
        .op("ad", &M::ad).op("larg_on", &M::larg_on).op("banner_on", &M::banner_on)
        .routine("LecelDly", &M::LecelDly).routine("animat", &M::animat).routine("C_Dly", &M::C_Dly)
        .routine("DlayNext", &M::DlayNext).routine("RestartDlay", &M::RestartDlay).routine("Hdly", &M::Hdly)
        .routine("drags", &M::drags)
        .staticField("instance_parking", &M::instance_parking);
}

CW_REGISTER(GamePlay_Lumbrix);
