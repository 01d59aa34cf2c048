#include "modes/offroad/Gameplay.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/offroad/Player.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

bool Gameplay::gameplaytogarage = false;
bool Gameplay::gameplaytoMOODSSELECTION = false;

namespace {

constexpr float kHold = 8;        // drag that holds the vehicle during a cut-scene
constexpr float kRelease = 0.01f;

} // namespace

cw::ObjectRef Gameplay::vehicle() { return player[VehicleSelection_Lumbrix::_index]; }

void Gameplay::setVehicleDrag(float drag) { vehicle()->getComponent<cw::Rigidbody>()->drag = drag; }

void Gameplay::hideBanner(cw::BannerPlace place) {
    if (ads().hasBanner(place)) ads().hideBanner(place);
}

void Gameplay::start() {
    app().targetFrameRate = 60;
    audio().listenerVolume = 1;
    time().timeScale = 1;
    const int level = LevelSelection::levelNO;
    cw::ObjectRef pose = startPositins->child(level);
    vehicle()->setPosition(pose->position());
    vehicle()->setRotation(pose->rotation());
    vehicle()->setActive(true);
    terraintexturechange();
    defaltsped[VehicleSelection_Lumbrix::_index]->setActive(true);
    Level[level]->setActive(true);
    steringimage->sprite = steringSprites[PrefStore::GetInt(Keys::currentstering)];
    horn->clip = hornclip[PrefStore::GetInt(Keys::horn)];
    app().sleepTimeout = -1;
    quality();
    MenuProfileImage->sprite = Picture[PrefStore::GetInt(Keys::Profile)];
    Nameholder->text = PrefStore::GetString(Keys::PlayerName);
    if (level == 0) {
        // The driver walk-in of this scene shows them when it ends.
        startbtnnn->setActive(false);
        vehicle()->setActive(false);
    }
    if (level == 4) {
        startbtnnn->setActive(false);
        vehicle()->setActive(false);
        startRoutine("l_88");
    }
    hideBanner(cw::BannerPlace::TopRight);
    hideBanner(cw::BannerPlace::BottomLeftRect);
}

void Gameplay::terraintexturechange() {
    cw::SceneLooks& looks = scenes().looks();
    const int level = LevelSelection::levelNO;
    if (level == 0 || (level >= 5 && level <= 10)) {
        maintexture->setActive(true);
        looks.setTexture(road, mainroad);
    } else if (level == 1) {
        deserttexture->setActive(true);
        looks.setTexture(road, mainroad);
    } else if (level == 2) {
        terraintexture->setActive(true);
        snowpart->setActive(true);
        looks.setTexture(road, snow);
        looks.skybox = skysnow;
    } else if (level == 3) {
        rockterrain->setActive(true);
    } else if (level == 4) {
        rocktern2->setActive(true);
    }
}

void Gameplay::quality() {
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

cw::Routine Gameplay::l_88() {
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
    vehicle()->setActive(true);
    startbtnnn->setActive(true);
    EXTRAL_8->setActive(true);
}

void Gameplay::update() {
    if (scroller->direction != 0) {
        driveBtn->sprite = driveSprite;
        reverseBtn->sprite = reverseSpriteActive;
    } else {
        driveBtn->sprite = driveSpieActive;
        reverseBtn->sprite = reverseSprite;
    }
}

void Gameplay::startbtn() {
    const int level = LevelSelection::levelNO;
    if (level == 5 || level == 8 || level == 9) INFO->setActive(true);
}

void Gameplay::INFORMATOIN() { Instruction[LevelSelection::levelNO]->setActive(true); }

void Gameplay::INFOOK() { Instruction[LevelSelection::levelNO]->setActive(false); }

void Gameplay::Pause() {
    panels[0]->setActive(true);
    audio().listenerVolume = 0;
    if (ads().ram_ok) {
        ads().showBanner(cw::BannerPlace::BottomLeftRect);
        ads().showInterstitial();
    }
}

void Gameplay::resume() {
    time().timeScale = 1;
    DAP();
    audio().listenerVolume = 1;
    if (ads().ram_ok) hideBanner(cw::BannerPlace::BottomLeftRect);
}

void Gameplay::DAP() {
    for (int k = 0; k < panels.size(); ++k) panels[k]->setActive(false);
}

void Gameplay::Retsart() {
    startRoutine(Loading(), "Loading");
    LoadingL->setActive(true);
    if (ads().ram_ok) ads().showBanner(cw::BannerPlace::BottomLeftRect);
}

cw::Routine Gameplay::Loading() {
    co_await cw::waitSeconds(3);
    scenes().load(scenes().activeBuildIndex());
    audio().listenerVolume = 1;
}

void Gameplay::reee() { scenes().load(scenes().activeBuildIndex()); }

void Gameplay::Home() {
    scenes().load(SceneId::Loading);
    audio().listenerVolume = 1;
    if (ads().ram_ok) hideBanner(cw::BannerPlace::BottomLeftRect);
}

void Gameplay::Next() {
    time().timeScale = 1;
    startRoutine("loadddd");
    LoadingL->setActive(true);
    audio().listenerVolume = 1;
}

cw::Routine Gameplay::loadddd() {
    co_await cw::waitSeconds(4);
    if (LevelSelection::levelNO < Level.size() - 1) {
        print("koko");
        LevelSelection::levelNO += 1;
        scenes().load(scenes().activeBuildIndex());
    } else {
        gameplaytoMOODSSELECTION = true;
        scenes().load(SceneId::Privicypanel);
    }
    audio().listenerVolume = 1;
    if (ads().ram_ok) {
        hideBanner(cw::BannerPlace::BottomLeftRect);
        hideBanner(cw::BannerPlace::BottomRight);
    }
}

void Gameplay::togarage() {
    startRoutine(garagee(), "garagee");
    LoadingL->setActive(true);
}

cw::Routine Gameplay::garagee() {
    co_await cw::waitSeconds(5);
    gameplaytogarage = true;
    scenes().load(SceneId::Privicypanel);
}

void Gameplay::GAMEPLAYTOMODE() {
    startRoutine(GOMODE(), "GOMODE");
    LoadingL->setActive(true);
}

cw::Routine Gameplay::GOMODE() {
    co_await cw::waitSeconds(5);
    gameplaytoMOODSSELECTION = true;
    scenes().load(SceneId::Privicypanel);
}

void Gameplay::skip() { startRoutine(skipppp(), "skipppp"); }

cw::Routine Gameplay::skipppp() {
    l8fade->setActive(true);
    FADESHUTTER->setActive(false);
    co_await cw::waitSeconds(1.5f);
    for (int k = 0; k < 3; ++k) camskip[k]->setActive(false);
    rcccam->setActive(true);
    l8fade->setActive(false);
    ui->setActive(true);
}

void Gameplay::controlchange() {
    cw::VehicleSettings::controlScheme = arrowcontrol ? cw::ControlScheme::Wheel : cw::ControlScheme::Buttons;
    arrowcontrol = !arrowcontrol;
}

void Gameplay::buttonfunction(std::string button) {
    if (button == "musicpuse") {
        musicplay->stop();
        musicstopbtn->setActive(true);
        musicplaybtn->setActive(false);
    }
    if (button == "musicresume") {
        musicplay->play();
        musicstopbtn->setActive(false);
        musicplaybtn->setActive(true);
    }
    if (button == "nextmusic") {
        if (musicL >= audios.size() - 1)
            musicL = 0;
        else
            musicL += 1;
        musicplay->clip = audios[musicL];
        musicplay->play();
    }
    if (button == "previousmusic" && musicL != 0) {
        musicL -= 1;
        musicplay->clip = audios[musicL];
        musicplay->play();
    }
}

void Gameplay::doorclosee() {
    doorclosebtn->setActive(false);  // one close per stop
    INFO->setActive(true);
    Player::instance->PICKPASNGER[LevelSelection::levelNO]->setActive(false);
    startRoutine("dooorClosee");
}

cw::Routine Gameplay::dooorClosee() {
    co_await cw::waitSeconds(2.5f);
    setVehicleDrag(kRelease);
    vehicle()->getComponent<Player>()->dooranimator->setBool("doorClose", true);
    // The stop took the driving controls away; nothing else gives them back.
    ui->setActive(true);
}

void Gameplay::drop() {
    // A second press would end the level, and pay, a second time.
    dropdoorclosebtn->setActive(false);
    vehicle()->getComponent<Player>()->dooranimator->setBool("doorClose", true);
    fade->setActive(true);
    startRoutine("droopp");
}

cw::Routine Gameplay::droopp() {
    co_await cw::waitSeconds(5);
    adsPanel[LevelSelection::levelNO]->setActive(true);
    ads().showInterstitial();
    fade->setActive(false);
    Complete();
}

void Gameplay::FIVEHUMD() { FUELimagebar->setBool("FUEL0", true); }
void Gameplay::sevenHUMD() { FUELimagebar->setBool("FUEL1", true); }
void Gameplay::tenhundrd() { FUELimagebar->setBool("FUEL2", true); }

void Gameplay::Up() { setVehicleDrag(1); }
void Gameplay::own() { setVehicleDrag(kRelease); }

void Gameplay::setSpeed(float maxSpeed, float torque, bool defaultShown) {
    auto controller = vehicle()->getComponent<cw::VehicleController>();
    controller->maxspeed = maxSpeed;
    controller->maxEngineTorque = torque;
    defaltsped[VehicleSelection_Lumbrix::_index]->setActive(defaultShown);
    Speedbost[VehicleSelection_Lumbrix::_index]->setActive(!defaultShown);
}

void Gameplay::X2() { setSpeed(45, 5500, true); }
void Gameplay::speedboost2() { setSpeed(45, 4000, true); }
void Gameplay::speedboost3() { setSpeed(40, 4000, true); }
void Gameplay::default1() { setSpeed(70, 8000, false); }
void Gameplay::default2() { setSpeed(70, 7000, false); }
void Gameplay::default3() { setSpeed(40, 7000, false); }

void Gameplay::Complete() {
    congratsound->play();
    print("Level Completed");
    print(std::to_string(LevelSelection::levelNO));
    panels[2]->setActive(true);
    Player::instance->coins();
    if (ads().ram_ok) ads().showBanner(cw::BannerPlace::BottomLeftRect);
    const int unlocked = PrefStore::GetInt(Keys::Unlockedlevels, 0);
    if (unlocked == LevelSelection::levelNO) PrefStore::SetInt(Keys::Unlockedlevels, unlocked + 1);
    analytics().logEvent("completed_offroad", "level_no", LevelSelection::levelNO);
}

void Gameplay::fail() {
    print("Level fail");
    startRoutine("imageeeeeeWaste");
    audio().listenerVolume = 0;
}

cw::Routine Gameplay::imageeeeeeWaste() {
    lossimage->setActive(true);
    co_await cw::waitSeconds(2);
    panels[1]->setActive(true);
    if (ads().ram_ok) {
        ads().showBanner(cw::BannerPlace::BottomLeftRect);
        ads().showInterstitial();
    }
    Player::instance->coins();
    faildistance->text = std::to_string(PrefStore::GetInt(Keys::distance));
}

void Gameplay::levelanimation(cw::ObjectRef other, float time) {
    startRoutine(levelanimationCorontine(other, time), "levelanimationCorontine");
}

cw::Routine Gameplay::levelanimationCorontine(cw::ObjectRef other, float time) {
    ui->setActive(false);
    setVehicleDrag(kHold);
    rcccam->setActive(false);
    other->getComponent<cw::BoxCollider>()->setEnabled(false);
    other->child(0)->setActive(true);
    co_await cw::waitSeconds(time);
    rcccam->setActive(true);
    setVehicleDrag(kRelease);
    ui->setActive(true);
    skipbtn->setActive(false);
    other->child(0)->setActive(false);
}

void Gameplay::describe(cw::ClassBuilder<Gameplay>& c) {
    using G = Gameplay;
    c.field("panels", &G::panels).field("Level", &G::Level).field("Instruction", &G::Instruction)
        .field("adsPanel", &G::adsPanel).field("particls", &G::particls).field("l_8cams", &G::l_8cams)
        .field("camskip", &G::camskip).field("player", &G::player).field("defaltsped", &G::defaltsped)
        .field("Speedbost", &G::Speedbost).field("startPositins", &G::startPositins).field("ui", &G::ui)
        .field("rcccam", &G::rcccam).field("INFO", &G::INFO).field("startbtnnn", &G::startbtnnn)
        .field("skipbtn", &G::skipbtn).field("LoadingL", &G::LoadingL).field("lossimage", &G::lossimage)
        .field("fade", &G::fade).field("fuelpanel", &G::fuelpanel).field("musicstopbtn", &G::musicstopbtn)
        .field("musicplaybtn", &G::musicplaybtn).field("l8fade", &G::l8fade).field("l8sound", &G::l8sound)
        .field("l81st", &G::l81st).field("l82nd", &G::l82nd).field("POPULATIONL8", &G::POPULATIONL8)
        .field("EXTRAL_8", &G::EXTRAL_8).field("FADESHUTTER", &G::FADESHUTTER)
        .field("doorclosebtn", &G::doorclosebtn).field("dropdoorclosebtn", &G::dropdoorclosebtn)
        .field("imagefilling", &G::imagefilling).field("L2CAM", &G::L2CAM).field("cam_6", &G::cam_6)
        .field("L8CAM", &G::L8CAM).field("l__9cam", &G::l__9cam).field("l9", &G::l9).field("caml101", &G::caml101)
        .field("cam102", &G::cam102).field("maintexture", &G::maintexture).field("deserttexture", &G::deserttexture)
        .field("terraintexture", &G::terraintexture).field("rockterrain", &G::rockterrain)
        .field("rocktern2", &G::rocktern2).field("snowpart", &G::snowpart).field("road", &G::road)
        .field("mainroad", &G::mainroad).field("snow", &G::snow).field("skysnow", &G::skysnow).field("TREEL2", &G::TREEL2)
        .field("TREEL03", &G::TREEL03).field("FUELimagebar", &G::FUELimagebar).field("mycamera", &G::mycamera)
        .field("horn", &G::horn).field("hornclip", &G::hornclip).field("congratsound", &G::congratsound)
        .field("musicplay", &G::musicplay).field("audios", &G::audios).field("musicL", &G::musicL)
        .field("arrowcontrol", &G::arrowcontrol).field("steringimage", &G::steringimage)
        .field("steringSprites", &G::steringSprites).field("MenuProfileImage", &G::MenuProfileImage)
        .field("Picture", &G::Picture).field("Nameholder", &G::Nameholder).field("faildistance", &G::faildistance)
        .field("flagsprit", &G::flagsprit).field("scroller", &G::scroller).field("driveBtn", &G::driveBtn)
        .field("reverseBtn", &G::reverseBtn).field("driveSprite", &G::driveSprite)
        .field("driveSpieActive", &G::driveSpieActive).field("reverseSprite", &G::reverseSprite)
        .field("reverseSpriteActive", &G::reverseSpriteActive)
        .op("startbtn", &G::startbtn).op("INFORMATOIN", &G::INFORMATOIN).op("INFOOK", &G::INFOOK)
        .op("Pause", &G::Pause).op("resume", &G::resume).op("DAP", &G::DAP).op("Retsart", &G::Retsart)
        .op("reee", &G::reee).op("Home", &G::Home).op("Next", &G::Next).op("togarage", &G::togarage)
        .op("GAMEPLAYTOMODE", &G::GAMEPLAYTOMODE).op("skip", &G::skip).op("controlchange", &G::controlchange)
        .op("buttonfunction", &G::buttonfunction).op("doorclosee", &G::doorclosee).op("drop", &G::drop)
        .op("FIVEHUMD", &G::FIVEHUMD).op("sevenHUMD", &G::sevenHUMD).op("tenhundrd", &G::tenhundrd)
        .op("Up", &G::Up).op("own", &G::own).op("X2", &G::X2).op("speedboost2", &G::speedboost2)
        .op("speedboost3", &G::speedboost3).op("default1", &G::default1).op("default2", &G::default2)
        .op("default3", &G::default3).op("terraintexturechange", &G::terraintexturechange)
        .op("quality", &G::quality).op("Complete", &G::Complete).op("fail", &G::fail)
        .op("levelanimation", &G::levelanimation)
        .routine("levelanimationCorontine", &G::levelanimationCorontine)
        .routine("l_88", &G::l_88).routine("dooorClosee", &G::dooorClosee).routine("droopp", &G::droopp)
        .routine("imageeeeeeWaste", &G::imageeeeeeWaste).routine("Loading", &G::Loading)
        .routine("loadddd", &G::loadddd).routine("garagee", &G::garagee).routine("GOMODE", &G::GOMODE)
        .routine("skipppp", &G::skipppp)
        .staticField("gameplaytogarage", &G::gameplaytogarage)
        .staticField("gameplaytoMOODSSELECTION", &G::gameplaytoMOODSSELECTION);
}

CW_REGISTER(Gameplay);
