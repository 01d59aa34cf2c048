/*
 * Runs one maze level: start places the vehicle and shows the destination through a level camera,
 * then delycamera fades back and offers the start button. update counts the clock down while no
 * panel is shown and redraws the gear buttons every frame. The level ends through com or fail,
 * which raise levelEnded so that the clock cannot end it again. During camera views the vehicle is
 * held by a high drag instead of by stopping time, so each view must end by setting the drag back.
 */
#include "modes/maze/Mazemode.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/ManagerPieces.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

bool Mazemode::MazemodetoMOODSSELECTION = false;

namespace {

constexpr float kViewTime = 3.7f;  // destination shown before the fade
constexpr float kFadeTime = 1.0f;
constexpr float kHold = 8;         // drag that holds the vehicle still

} // namespace

cw::ObjectRef Mazemode::vehicle() { return player[VehicleSelection_Lumbrix::_index]; }

// Drag serves as the brake of this mode: kHold for camera views, 1 from Up, and 0 to let the
// vehicle go.
void Mazemode::setVehicleDrag(float drag) { vehicle()->getComponent<cw::Rigidbody>()->drag = drag; }

// pieces::hideBanner does not look at ram_ok itself, so the test here is what skips the call when
// memory is short.
void Mazemode::hideBottomBanner() {
    if (ads().ram_ok) pieces::hideBanner(ads(), cw::BannerPlace::BottomLeftRect);
}

// levelNO indexes levelz, Destinationcameras, levelTime and the children of startpos, so a new
// level needs an entry in all four.
void Mazemode::start() {
    if (ads().hasBanner(cw::BannerPlace::TopRight)) ads().hideBanner(cw::BannerPlace::TopRight);
    if (ads().hasBanner(cw::BannerPlace::BottomLeftRect)) ads().hideBanner(cw::BannerPlace::BottomLeftRect);
    const int level = LevelSelection::levelNO;
    levelz[level]->setActive(true);
    vehicle()->setActive(true);
    Destinationcameras[level]->setActive(true);
    cw::ObjectRef pose = startpos->child(level);
    vehicle()->setPosition(pose->position());
    vehicle()->setRotation(pose->rotation());
    totalTime = levelTime[level];
    MenuProfileImage->sprite = Picture[PrefStore::GetInt(Keys::Profile)];
    Nameholder->text = PrefStore::GetString(Keys::PlayerName);
    steringimage->sprite = steringSprites[PrefStore::GetInt(Keys::currentstering)];
    horn->clip = hornclip[PrefStore::GetInt(Keys::horn)];
    startRoutine(delycamera(), "delycamera");
}

// The camera goes off after 3.7 + 1 = 4.7 seconds, together with the fade that covered the last
// second, and only then does the start button appear.
cw::Routine Mazemode::delycamera() {
    co_await cw::waitSeconds(kViewTime);
    fade->setActive(true);
    co_await cw::waitSeconds(kFadeTime);
    Destinationcameras[LevelSelection::levelNO]->setActive(false);
    fade->setActive(false);
    strtbtn->setActive(true);
}

void Mazemode::update() {
    // The game runs on behind the panels; the clock does not, nor once the level has ended
    // (a won level would fail later, a lost one fail again every frame).
    if (!levelEnded) {
        if (pieces::anyShown(PANELS)) {
            // Only redraws the held time; the result is dropped, so a level cannot be lost behind
            // a panel.
            pieces::showClock(timer, totalTime);
        } else {
            totalTime -= time().deltaTime;
            UpdateLevelTimer(totalTime);
        }
    }
    // The values fill GearLook in the order of its members. The four pictures share one type, so a
    // swapped pair would still compile and show the wrong picture.
    pieces::showGear({scroller, driveBtn, reverseBtn, driveSprite, driveSpieActive, reverseSprite, reverseSpriteActive});
}

// totalSeconds is only shown and tested; update has already taken the frame time off totalTime.
void Mazemode::UpdateLevelTimer(float totalSeconds) {
    if (pieces::showClock(timer, totalSeconds)) {
        PANELS[2]->setActive(true);
        fail();
    }
}

// Showing the panel is what holds the clock; time itself runs on.
void Mazemode::Pause() {
    audio().listenerVolume = 0;
    PANELS[0]->setActive(true);
    pieces::panelAds(ads());
}

void Mazemode::resume() {
    time().timeScale = 1;
    // Closes all the panels, and with them the hold on the clock in update.
    DAP();
    hideBottomBanner();
    audio().listenerVolume = 1;
}

void Mazemode::DAP() {
    for (int k = 0; k < PANELS.size(); ++k) PANELS[k]->setActive(false);
}

// Shows the destination again during the drive. Only PANELS hold the clock, so this look uses
// about 4.7 seconds of it: 60 left becomes roughly 55.
void Mazemode::Camerachange() {
    setVehicleDrag(kHold);
    ui->setActive(false);
    Destinationcameras[LevelSelection::levelNO]->setActive(true);
    startRoutine(camerabtn(), "camerabtn");
}

cw::Routine Mazemode::camerabtn() {
    co_await cw::waitSeconds(kViewTime);
    fade->setActive(true);
    co_await cw::waitSeconds(kFadeTime);
    Destinationcameras[LevelSelection::levelNO]->setActive(false);
    fade->setActive(false);
    ui->setActive(true);
    // Ends the hold from Camerachange. The drag goes to 0 whatever it was before the view.
    setVehicleDrag(0);
}

// An open-ended view: the vehicle stays held and the driving screen hidden until ok undoes all
// four steps.
void Mazemode::cambtn2() {
    ui->setActive(false);
    setVehicleDrag(kHold);
    fullviewimage->setActive(true);
    fullscncamera->setActive(true);
}

void Mazemode::ok() {
    setVehicleDrag(0);
    ui->setActive(true);
    fullscncamera->setActive(false);
    fullviewimage->setActive(false);
}

void Mazemode::Up() { setVehicleDrag(1); }
void Mazemode::Down() { setVehicleDrag(0); }

void Mazemode::controlchange() {
    pieces::toggleControls(arrowcontrol);
}

void Mazemode::buttonfunction(std::string button) {
    if (button == "nextmusic") pieces::nextTrack(musicplay, audios, musicL);
}

void Mazemode::Restart() { startRoutine(LoadingLL(), "LoadingLL"); }

// The banner is hidden before the reload, and the volume is raised because Pause and fail set it
// to 0 and start does not touch it.
cw::Routine Mazemode::LoadingLL() {
    LOAD->setActive(true);
    co_await cw::waitSeconds(3);
    hideBottomBanner();
    pieces::reload(*this);
    audio().listenerVolume = 1;
}

// nextLevel gets levelNO by reference and raises it before reloading. With 10 levels, 8 becomes 9
// and the scene reloads; on 9 it returns false, and the flag is set before the hub scene is loaded
// so that it is there to be read.
void Mazemode::next() {
    hideBottomBanner();
    audio().listenerVolume = 1;
    if (!pieces::nextLevel(*this, LevelSelection::levelNO, levelz.size())) {
        MazemodetoMOODSSELECTION = true;
        scenes().load(SceneId::Privicypanel);
    }
}

void Mazemode::HOME() { scenes().load(SceneId::Loading); }

void Mazemode::fail() {
    levelEnded = true;
    print("Level fail");
    // Found by its registered name, so the string must match the one in describe.
    startRoutine("imageeeeeeWaste");
    audio().listenerVolume = 0;
}

// The lossss picture stands alone for 2 seconds when fail is called directly; when the clock ran
// out, UpdateLevelTimer has already raised the panel.
cw::Routine Mazemode::imageeeeeeWaste() {
    lossss->setActive(true);
    co_await cw::waitSeconds(2);
    PANELS[2]->setActive(true);
    pieces::panelAds(ads());
    audio().listenerVolume = 0;
}

void Mazemode::com() {
    // Set before anything else, so the clock cannot fail the won level while the complete panel
    // and its pictures play.
    levelEnded = true;
    auto controller = vehicle()->getComponent<cw::VehicleController>();
    controller->idleEngineSoundVolume = 0;
    controller->minEngineSoundPitch = 0;
    ads().showInterstitial();
    if (ads().ram_ok) ads().showBanner(cw::BannerPlace::BottomLeftRect);
    musicplay->stop();
    print("Level Completed");
    print(std::to_string(LevelSelection::levelNO));
    analytics().logEvent("completed_maze", "level_no", LevelSelection::levelNO);
    PANELS[1]->setActive(true);
    startRoutine(CMPLETE(), "CMPLETE");
}

// The unlock is stored before the first wait, so leaving the panel early does not lose it. With 3
// stored, finishing level 3 stores 4, while a replay of level 2 changes nothing.
cw::Routine Mazemode::CMPLETE() {
    const int unlocked = PrefStore::GetInt(Keys::Unlockedlevelsmod3);
    if (LevelSelection::levelNO >= unlocked) {
        print("unlocked");
        PrefStore::SetInt(Keys::Unlockedlevelsmod3, unlocked + 1);
    }
    // The pictures follow at 4.5, 5.5 and 6.5 seconds, and the button comes with bomb at 8.5.
    co_await cw::waitSeconds(4.5);
    IMAGE1->setActive(true);
    co_await cw::waitSeconds(1);
    IMAGE2->setActive(true);
    co_await cw::waitSeconds(1);
    IMAGE3->setActive(true);
    co_await cw::waitSeconds(2);
    bomb->setActive(true);
    BTN->setActive(true);
}

// Names used by startRoutine and from outside are bound here, so renaming a method must leave its
// string as it is. vehicle, setVehicleDrag and hideBottomBanner are helpers and have no entry.
void Mazemode::describe(cw::ClassBuilder<Mazemode>& c) {
    using M = Mazemode;
    c.field("levelz", &M::levelz).field("player", &M::player).field("Destinationcameras", &M::Destinationcameras)
        .field("PANELS", &M::PANELS).field("startpos", &M::startpos).field("levelTime", &M::levelTime)
        .field("totalTime", &M::totalTime).field("timer", &M::timer).field("fade", &M::fade)
        .field("strtbtn", &M::strtbtn).field("ui", &M::ui).field("LOAD", &M::LOAD)
        .field("fullscncamera", &M::fullscncamera).field("fullviewimage", &M::fullviewimage)
        .field("IMAGE1", &M::IMAGE1).field("IMAGE2", &M::IMAGE2).field("IMAGE3", &M::IMAGE3)
        .field("bomb", &M::bomb).field("BTN", &M::BTN).field("lossss", &M::lossss)
        .field("WORNGIMAGE", &M::WORNGIMAGE).field("tutrioalimage", &M::tutrioalimage)
        .field("rcccamera", &M::rcccamera).field("SHUTTERGATE", &M::SHUTTERGATE).field("flagsprit", &M::flagsprit)
        .field("scroller", &M::scroller).field("driveBtn", &M::driveBtn).field("reverseBtn", &M::reverseBtn)
        .field("driveSprite", &M::driveSprite).field("driveSpieActive", &M::driveSpieActive)
        .field("reverseSprite", &M::reverseSprite).field("reverseSpriteActive", &M::reverseSpriteActive)
        .field("musicplay", &M::musicplay).field("audios", &M::audios).field("musicL", &M::musicL)
        .field("horn", &M::horn).field("hornclip", &M::hornclip).field("MenuProfileImage", &M::MenuProfileImage)
        .field("Picture", &M::Picture).field("Nameholder", &M::Nameholder).field("steringimage", &M::steringimage)
        .field("steringSprites", &M::steringSprites).field("arrowcontrol", &M::arrowcontrol)
        .op("Pause", &M::Pause).op("resume", &M::resume).op("DAP", &M::DAP).op("Camerachange", &M::Camerachange)
        .op("cambtn2", &M::cambtn2).op("ok", &M::ok).op("Up", &M::Up).op("Down", &M::Down)
        .op("controlchange", &M::controlchange).op("buttonfunction", &M::buttonfunction)
        .op("Restart", &M::Restart).op("next", &M::next).op("HOME", &M::HOME).op("fail", &M::fail)
        .op("com", &M::com).op("UpdateLevelTimer", &M::UpdateLevelTimer)
        .routine("delycamera", &M::delycamera).routine("camerabtn", &M::camerabtn)
        .routine("imageeeeeeWaste", &M::imageeeeeeWaste).routine("CMPLETE", &M::CMPLETE)
        .routine("LoadingLL", &M::LoadingLL)
        .staticField("MazemodetoMOODSSELECTION", &M::MazemodetoMOODSSELECTION);
}

CW_REGISTER(Mazemode);
