#include "modes/offroad3/Gameplay3_Lumbrix.h"

#include <string>

#include "frontend/Levels3_Lumbrix.h"
#include "frontend/MenuWidgets.h"
#include "frontend/VehicleSelection_Lumbrix.h"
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

constexpr int kReward = 500;

int level() { return Levels3_Lumbrix::LevelNo1; }

} // namespace

void Gameplay3_Lumbrix::awake() {
    if (instance && instance.get() != this)
        destroy(object());
    else
        instance = this;
    app().targetFrameRate = 60;
    audio().listenerVolume = 1;
    time().timeScale = 1;
    streeng();
    Level[level()]->setActive(true);
    cw::ObjectRef car = vehicle();
    car->setActive(true);
    car->setPosition(startPositins->child(level())->position());
    car->setRotation(startPositins->child(level())->rotation());
    defaltsped[VehicleSelection_Lumbrix::_index]->setActive(true);
    terraintexturechange();
    horn->clip = hornclip[PrefStore::GetInt(Keys::horn)];
    app().sleepTimeout = -1;
    if (level() == 4) startbtnnn->setActive(true);
    if (level() == 6) {
        startbtnnn->setActive(false);
        vehicle()->setActive(false);
        startRoutine("l_88");
    }
}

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

void Gameplay3_Lumbrix::quality() {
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

cw::Routine Gameplay3_Lumbrix::l_88() {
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
    co_await cw::waitSeconds(0.01);
    l82nd->setActive(true);
    l8fade->setActive(false);
    l81st->setActive(false);
    l_8cams[4]->setActive(true);
    l_8cams[3]->setActive(false);
    co_await cw::waitSeconds(2);
    l8fade->setActive(true);
    l_8cams[4]->setActive(false);
    co_await cw::waitSeconds(0.01);
    l_8cams[5]->setActive(true);
    l8fade->setActive(false);
    POPULATIONL8->setActive(true);
    co_await cw::waitSeconds(4);
    l8fade->setActive(true);
    co_await cw::waitSeconds(0.5);
    l_8cams[5]->setActive(false);
    l8fade->setActive(false);
    POPULATIONL8->setActive(false);
    l82nd->setActive(false);
    vehicle()->setActive(true);
    startbtnnn->setActive(true);
    EXTRAL_8->setActive(true);
}

void Gameplay3_Lumbrix::startbtn() {
    if (level() == 0 || level() == 5 || level() == 8) INFO->setActive(true);
}

void Gameplay3_Lumbrix::INFORMATOIN() { Instruction[level()]->setActive(true); }
void Gameplay3_Lumbrix::INFOOK() { Instruction[level()]->setActive(false); }

void Gameplay3_Lumbrix::Pause() {
    panels[0]->setActive(true);
    audio().listenerVolume = 0;
}

void Gameplay3_Lumbrix::resume() {
    time().timeScale = 1;
    DAP();
    audio().listenerVolume = 1;
}

void Gameplay3_Lumbrix::DAP() { menu::hideAll(panels); }

void Gameplay3_Lumbrix::Retsart() {
    startRoutine(Loading(), "Loading");
    LoadingL->setActive(true);
}

cw::Routine Gameplay3_Lumbrix::Loading() {
    co_await cw::waitSeconds(3);
    scenes().load(scenes().activeBuildIndex());
    audio().listenerVolume = 1;
}

void Gameplay3_Lumbrix::reee() { scenes().load(scenes().activeBuildIndex()); }

void Gameplay3_Lumbrix::Home() {
    scenes().load(SceneId::Splash_LOdings2);
    audio().listenerVolume = 1;
}

void Gameplay3_Lumbrix::Next() {
    time().timeScale = 1;
    startRoutine("loadddd");
    LoadingL->setActive(true);
    audio().listenerVolume = 1;
}

cw::Routine Gameplay3_Lumbrix::loadddd() {
    co_await cw::waitSeconds(4);
    if (level() < Level.size() - 1) {
        print("koko");
        Levels3_Lumbrix::LevelNo1 += 1;
        scenes().load(scenes().activeBuildIndex());
    } else {
        scenes().load(SceneId::MainMenu);
        gameplaytoMOODSSELECTION = true;
    }
    audio().listenerVolume = 1;
}

void Gameplay3_Lumbrix::togarage() {
    startRoutine(garagee(), "garagee");
    LoadingL->setActive(true);
}

cw::Routine Gameplay3_Lumbrix::garagee() {
    co_await cw::waitSeconds(5);
    gameplaytogarage = true;
    scenes().load(SceneId::Privicypanel);
}

void Gameplay3_Lumbrix::GAMEPLAYTOMODE() {
    startRoutine(GOMODE(), "GOMODE");
    LoadingL->setActive(true);
}

cw::Routine Gameplay3_Lumbrix::GOMODE() {
    co_await cw::waitSeconds(5);
    gameplaytoMOODSSELECTION = true;
    scenes().load(SceneId::Privicypanel);
}

void Gameplay3_Lumbrix::skip() { startRoutine(skipppp(), "skipppp"); }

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

void Gameplay3_Lumbrix::Count_2() {
    if (Playermode3_Lumbrix::instance->ind == 1) {
        print("if");
        bodyShown(false);
    } else {
        print("else");
        bodyShown(true);
    }
}

void Gameplay3_Lumbrix::ad() {
    if (ads().ram_ok) ads().showInterstitial();
}

void Gameplay3_Lumbrix::larg_on() {
    if (!ads().ram_ok) return;
    ads().showBanner(cw::BannerPlace::TopLeft, 350);
    if (ads().hasBanner(cw::BannerPlace::Top)) ads().hideBanner(cw::BannerPlace::Top);
}

void Gameplay3_Lumbrix::banner_on() {
    if (!ads().ram_ok) return;
    if (ads().hasBanner(cw::BannerPlace::TopLeft)) ads().hideBanner(cw::BannerPlace::TopLeft);
    ads().showBanner(cw::BannerPlace::Top);
}

void Gameplay3_Lumbrix::doorclosee() {
    doorclosebtn->setActive(false);  // one close per stop
    INFO->setActive(true);
    Playermode3_Lumbrix::instance->PICKPASNGER[level()]->setActive(false);
    startRoutine("dooorClosee");
}

cw::Routine Gameplay3_Lumbrix::dooorClosee() {
    Count_2();
    cw::Ref<Playermode3_Lumbrix> pm = Playermode3_Lumbrix::instance;
    pm->buscam[pm->ind]->setActive(true);
    co_await cw::waitSeconds(2.5);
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

cw::Routine Gameplay3_Lumbrix::droopp() {
    co_await cw::waitSeconds(5);
    Complete();
}

void Gameplay3_Lumbrix::Complete() { startRoutine("CDly"); }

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
    PrefStore::SetInt(indexedKey(Keys::Prefix::LevelsT, level()), 1);
    TotalCoins->text = std::to_string(kReward) + "$";
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + kReward);
}

void Gameplay3_Lumbrix::fail() {
    game->noteOff();
    print("Level fail");
    startRoutine("imageeeeeeWaste");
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

void Gameplay3_Lumbrix::levelanimation(cw::ObjectRef other, float time) {
    startRoutine(levelanimationCorontine(other, time), "levelanimationCorontine");
}

cw::Routine Gameplay3_Lumbrix::levelanimationCorontine(cw::ObjectRef other, float time) {
    ui->setActive(false);
    setDrag(8);
    rcccam->setActive(false);
    other->getComponent<cw::BoxCollider>()->setEnabled(false);
    other->child(0)->setActive(true);
    co_await cw::waitSeconds(time);
    rcccam->setActive(true);
    setDrag(0.01f);
    ui->setActive(true);
    skipbtn->setActive(false);
    other->child(0)->setActive(false);
}

void Gameplay3_Lumbrix::FIVEHUMD() { FUELimagebar->setBool("FUEL0", true); }
void Gameplay3_Lumbrix::sevenHUMD() { FUELimagebar->setBool("FUEL1", true); }
void Gameplay3_Lumbrix::tenhundrd() { FUELimagebar->setBool("FUEL2", true); }

void Gameplay3_Lumbrix::Up() { setDrag(1); }
void Gameplay3_Lumbrix::own() { setDrag(0.01f); }

void Gameplay3_Lumbrix::speed(float maxSpeed, float torque, bool boosted) {
    auto controller = vehicle()->getComponent<cw::VehicleController>();
    controller->maxspeed = maxSpeed;
    controller->maxEngineTorque = torque;
    defaltsped[VehicleSelection_Lumbrix::_index]->setActive(!boosted);
    Speedbost[VehicleSelection_Lumbrix::_index]->setActive(boosted);
}

void Gameplay3_Lumbrix::X2() { speed(45, 5500, false); }
void Gameplay3_Lumbrix::speedboost2() { speed(45, 4000, false); }
void Gameplay3_Lumbrix::speedboost3() { speed(40, 4000, false); }
void Gameplay3_Lumbrix::default1() { speed(70, 8000, true); }
void Gameplay3_Lumbrix::default2() { speed(70, 7000, true); }
void Gameplay3_Lumbrix::default3() { speed(40, 7000, true); }

cw::ObjectRef Gameplay3_Lumbrix::vehicle() const { return player[VehicleSelection_Lumbrix::_index]; }

void Gameplay3_Lumbrix::setDrag(float drag) const { vehicle()->getComponent<cw::Rigidbody>()->drag = drag; }

void Gameplay3_Lumbrix::bodyShown(bool on) const {
    plyar_mesh[VehicleSelection_Lumbrix::_index]->getComponent<cw::MeshRenderer>()->setEnabled(on);
}

void Gameplay3_Lumbrix::snapTo(const cw::ObjectRef& pose) const {
    cw::ObjectRef car = vehicle();
    car->setPosition(pose->position());
    car->setRotation(pose->rotation());
}

void Gameplay3_Lumbrix::describe(cw::ClassBuilder<Gameplay3_Lumbrix>& c) {
    using M = Gameplay3_Lumbrix;
    c.field("panels", &M::panels).field("Level", &M::Level).field("Instruction", &M::Instruction)
        .field("particls", &M::particls).field("l_8cams", &M::l_8cams).field("player", &M::player)
        .field("camskip", &M::camskip).field("Speedbost", &M::Speedbost).field("defaltsped", &M::defaltsped)
        .field("plyar_mesh", &M::plyar_mesh).field("controal_select_img", &M::controal_select_img)
        .field("doorclosebtn", &M::doorclosebtn).field("ui", &M::ui).field("dropdoorclosebtn", &M::dropdoorclosebtn)
        .field("fade", &M::fade).field("imagefilling", &M::imagefilling).field("rcccam", &M::rcccam)
        .field("L2CAM", &M::L2CAM).field("cam_6", &M::cam_6).field("LoadingL", &M::LoadingL)
        .field("lossimage", &M::lossimage).field("l8fade", &M::l8fade).field("l8sound", &M::l8sound)
        .field("l81st", &M::l81st).field("l82nd", &M::l82nd).field("POPULATIONL8", &M::POPULATIONL8)
        .field("FADESHUTTER", &M::FADESHUTTER).field("L8CAM", &M::L8CAM).field("l__9cam", &M::l__9cam)
        .field("l9", &M::l9).field("caml101", &M::caml101).field("cam102", &M::cam102).field("INFO", &M::INFO)
        .field("startbtnnn", &M::startbtnnn).field("skipbtn", &M::skipbtn).field("EXTRAL_8", &M::EXTRAL_8)
        .field("maintexture", &M::maintexture).field("deserttexture", &M::deserttexture)
        .field("terraintexture", &M::terraintexture).field("rockterrain", &M::rockterrain)
        .field("rocktern2", &M::rocktern2).field("snowpart", &M::snowpart).field("fuelpanel", &M::fuelpanel)
        .field("cows", &M::cows).field("startPositins", &M::startPositins).field("midd_postion", &M::midd_postion)
        .field("end_position", &M::end_position).field("TREEL2", &M::TREEL2).field("TREEL03", &M::TREEL03)
        .field("FUELimagebar", &M::FUELimagebar).field("mycamera", &M::mycamera).field("horn", &M::horn)
        .field("hornclip", &M::hornclip).field("skysnow", &M::skysnow).field("TotalCoins", &M::TotalCoins)
        .field("game", &M::game).field("Conter", &M::Conter)
        .op("startbtn", &M::startbtn).op("INFORMATOIN", &M::INFORMATOIN).op("INFOOK", &M::INFOOK)
        .op("Pause", &M::Pause).op("resume", &M::resume).op("DAP", &M::DAP).op("Retsart", &M::Retsart)
        .op("reee", &M::reee).op("Home", &M::Home).op("Next", &M::Next).op("togarage", &M::togarage)
        .op("GAMEPLAYTOMODE", &M::GAMEPLAYTOMODE).op("skip", &M::skip).op("streeng", &M::streeng)
        .op("button", &M::button).op("tilt", &M::tilt).op("SWitchCtrl_2", &M::SWitchCtrl_2)
        .op("Count_2", &M::Count_2).op("ad", &M::ad).op("larg_on", &M::larg_on).op("banner_on", &M::banner_on)
        .op("doorclosee", &M::doorclosee).op("drop", &M::drop).op("Complete", &M::Complete).op("fail", &M::fail)
        .op("levelanimation", &M::levelanimation)
        .op("terraintexturechange", &M::terraintexturechange).op("quality", &M::quality)
        .op("FIVEHUMD", &M::FIVEHUMD).op("sevenHUMD", &M::sevenHUMD).op("tenhundrd", &M::tenhundrd)
        .op("Up", &M::Up).op("own", &M::own).op("X2", &M::X2).op("speedboost2", &M::speedboost2)
        .op("speedboost3", &M::speedboost3).op("default1", &M::default1).op("default2", &M::default2)
        .op("default3", &M::default3)
        .routine("levelanimationCorontine", &M::levelanimationCorontine)
        .routine("l_88", &M::l_88).routine("dooorClosee", &M::dooorClosee).routine("droopp", &M::droopp)
        .routine("CDly", &M::CDly).routine("imageeeeeeWaste", &M::imageeeeeeWaste).routine("Loading", &M::Loading)
        .routine("loadddd", &M::loadddd).routine("garagee", &M::garagee).routine("GOMODE", &M::GOMODE)
        .routine("skipppp", &M::skipppp)
        .staticField("instance", &M::instance).staticField("gameplaytogarage", &M::gameplaytogarage)
        .staticField("gameplaytoMOODSSELECTION", &M::gameplaytoMOODSSELECTION);
}

CW_REGISTER(Gameplay3_Lumbrix);
