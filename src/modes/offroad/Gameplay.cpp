/*
 * Runs an offroad level on top of OffroadLevelBase: start sets up the vehicle, the terrain and the
 * player's pictures, and update passes the pause state on to the separate level timer. A ride goes
 * through doorclosee, which lets the vehicle drive on after a pickup, and then drop, whose routine
 * ends in Complete. Complete pays, unlocks and reports the level, while fail leads to the failed
 * panel. Several steps start routines by their registered names, so those strings must match.
 */
#include "modes/offroad/Gameplay.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/ManagerPieces.h"
#include "modes/offroad/Player.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"
#include "world/timer.h"

bool Gameplay::gameplaytogarage = false;
bool Gameplay::gameplaytoMOODSSELECTION = false;

namespace {

// Drag after a pickup stop: low enough to let the vehicle roll, though not quite 0.
constexpr float kRelease = 0.01f;

} // namespace

// Returns a reference to the shared level number, so writing through it changes the selection
// itself and not a copy.
int& Gameplay::levelNo() const { return LevelSelection::levelNO; }

// The vehicle is placed and switched on for every level first; levels 0 and 4 then switch it off
// again, so those two tests must stay below the general set-up.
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
        // Level 4 hands its opening to this routine, with the start button and the vehicle hidden
        // until something shows them again.
        startRoutine("l_88");
    }
    pieces::hideBanner(ads(), cw::BannerPlace::TopRight);
    pieces::hideBanner(ads(), cw::BannerPlace::BottomLeftRect);
}

// Levels 0 and 5 to 10 share the main terrain, and level 1 uses the same road on desert. Level 2
// alone also changes the road to snow and the skybox. Levels 3 and 4 switch on their rock terrain
// and leave the road texture as it is; a number outside 0 to 10 changes nothing.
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

// The clock is kept by timer, not here, so the hold is worked out afresh each frame: it is up
// while the instruction or any panel is shown and drops by itself once they close.
void Gameplay::update() {
    const int level = levelNo();
    const bool reading = level >= 0 && level < Instruction.size() && pieces::shown(Instruction[level]);
    timer::held = reading || pieces::anyShown(panels);
    pieces::showGear({scroller, driveBtn, reverseBtn, driveSprite, driveSpieActive, reverseSprite, reverseSpriteActive});
}

// Only levels 5, 8 and 9 show INFO at the start; on the others the press does nothing here.
void Gameplay::startbtn() {
    const int level = LevelSelection::levelNO;
    if (level == 5 || level == 8 || level == 9) INFO->setActive(true);
}

// The base does the pausing; this adds only the ads, and resume takes the banner away again.
void Gameplay::Pause() {
    OffroadLevelBase::Pause();
    pieces::panelAds(ads());
}

void Gameplay::resume() {
    OffroadLevelBase::resume();
    if (ads().ram_ok) pieces::hideBanner(ads(), cw::BannerPlace::BottomLeftRect);
}

// The banner is shown once the base has begun the restart; start hides it when the level comes up
// again.
void Gameplay::Retsart() {
    OffroadLevelBase::Retsart();
    if (ads().ram_ok) ads().showBanner(cw::BannerPlace::BottomLeftRect);
}

void Gameplay::Home() {
    scenes().load(SceneId::Loading);
    audio().listenerVolume = 1;
    if (ads().ram_ok) pieces::hideBanner(ads(), cw::BannerPlace::BottomLeftRect);
}

// On the last level nextLevel returns false, and the flag is set before the load so that the next
// scene can find it. Volume and banners are put right in both cases.
cw::Routine Gameplay::loadddd() {
    co_await cw::waitSeconds(4);
    if (!nextLevel()) {
        gameplaytoMOODSSELECTION = true;
        scenes().load(SceneId::Privicypanel);
    }
    audio().listenerVolume = 1;
    if (ads().ram_ok) {
        pieces::hideBanner(ads(), cw::BannerPlace::BottomLeftRect);
        pieces::hideBanner(ads(), cw::BannerPlace::BottomRight);
    }
}

void Gameplay::controlchange() {
    pieces::toggleControls(arrowcontrol);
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
    if (button == "nextmusic") pieces::nextTrack(musicplay, audios, musicL);
    // Going back stops at the first clip, while nextmusic wraps: with 3 clips, next from 2 gives
    // 0, but previous at 0 does nothing.
    if (button == "previousmusic" && musicL != 0) {
        musicL -= 1;
        musicplay->clip = audios[musicL];
        musicplay->play();
    }
}

void Gameplay::doorclosee() {
    doorclosebtn->setActive(false);  // one close per stop
    INFO->setActive(true);
    // The waiting passenger is looked up by level number, so PICKPASNGER needs an entry for each
    // level that has a pickup.
    Player::instance->PICKPASNGER[LevelSelection::levelNO]->setActive(false);
    startRoutine("dooorClosee");
}

// The vehicle stays held for 2.5 seconds after the press; the release, the door and the driving
// screen then follow in one step.
cw::Routine Gameplay::dooorClosee() {
    co_await cw::waitSeconds(2.5f);
    setDrag(kRelease);
    vehicle()->getComponent<Player>()->dooranimator->setBool("doorClose", true);
    // The stop took the driving controls away; nothing else gives them back.
    ui->setActive(true);
}

// Only starts the ending: the door closes behind the fade, and droopp completes the level 5
// seconds later.
void Gameplay::drop() {
    // A second press would end the level, and pay, a second time.
    dropdoorclosebtn->setActive(false);
    vehicle()->getComponent<Player>()->dooranimator->setBool("doorClose", true);
    fade->setActive(true);
    startRoutine("droopp");
}

// The ad panel and the interstitial come up while the fade still covers the scene; the fade is
// lifted just before Complete shows its panel.
cw::Routine Gameplay::droopp() {
    co_await cw::waitSeconds(5);
    adsPanel[LevelSelection::levelNO]->setActive(true);
    ads().showInterstitial();
    fade->setActive(false);
    Complete();
}

void Gameplay::Complete() {
    congratsound->play();
    print("Level Completed");
    print(std::to_string(LevelSelection::levelNO));
    // In this mode panel 2 is the completed one and panel 1 the failed one, the reverse of the
    // city and maze managers.
    panels[2]->setActive(true);
    Player::instance->coins();
    if (ads().ram_ok) ads().showBanner(cw::BannerPlace::BottomLeftRect);
    // The count rises only when the newest open level is finished: with 3 stored, level 3 makes it
    // 4 and a replay of level 2 leaves it. A fresh store reads 0, so finishing level 0 opens level
    // 1.
    const int unlocked = PrefStore::GetInt(Keys::Unlockedlevels, 0);
    if (unlocked == LevelSelection::levelNO) PrefStore::SetInt(Keys::Unlockedlevels, unlocked + 1);
    analytics().logEvent("completed_offroad", "level_no", LevelSelection::levelNO);
}

void Gameplay::fail() {
    print("Level fail");
    startRoutine("imageeeeeeWaste");
    audio().listenerVolume = 0;
}

// The loss picture stands for 2 seconds before the panel. coins is called on a loss as well as on
// completion, and the distance shown is the stored one, read after that call.
cw::Routine Gameplay::imageeeeeeWaste() {
    lossimage->setActive(true);
    co_await cw::waitSeconds(2);
    panels[1]->setActive(true);
    pieces::panelAds(ads());
    Player::instance->coins();
    faildistance->text = std::to_string(PrefStore::GetInt(Keys::distance));
}

void Gameplay::describe(cw::ClassBuilder<Gameplay>& c) {
    using G = Gameplay;
    // The shared members are described first; the entries below add what this class declares for
    // itself. dooorClosee, droopp and imageeeeeeWaste are started by these very strings, so their
    // spelling must not change on one side only.
    describeShared(c);
    c.field("adsPanel", &G::adsPanel).field("musicstopbtn", &G::musicstopbtn).field("musicplaybtn", &G::musicplaybtn)
        .field("road", &G::road).field("mainroad", &G::mainroad).field("snow", &G::snow)
        .field("congratsound", &G::congratsound).field("musicplay", &G::musicplay).field("audios", &G::audios)
        .field("musicL", &G::musicL).field("arrowcontrol", &G::arrowcontrol).field("steringimage", &G::steringimage)
        .field("steringSprites", &G::steringSprites).field("MenuProfileImage", &G::MenuProfileImage)
        .field("Picture", &G::Picture).field("Nameholder", &G::Nameholder).field("faildistance", &G::faildistance)
        .field("flagsprit", &G::flagsprit).field("scroller", &G::scroller).field("driveBtn", &G::driveBtn)
        .field("reverseBtn", &G::reverseBtn).field("driveSprite", &G::driveSprite)
        .field("driveSpieActive", &G::driveSpieActive).field("reverseSprite", &G::reverseSprite)
        .field("reverseSpriteActive", &G::reverseSpriteActive)
        .op("startbtn", &G::startbtn).op("Home", &G::Home).op("controlchange", &G::controlchange)
        .op("buttonfunction", &G::buttonfunction).op("doorclosee", &G::doorclosee).op("drop", &G::drop)
        .op("terraintexturechange", &G::terraintexturechange).op("Complete", &G::Complete)
        .routine("dooorClosee", &G::dooorClosee).routine("droopp", &G::droopp)
        .routine("imageeeeeeWaste", &G::imageeeeeeWaste).routine("loadddd", &G::loadddd)
        .staticField("gameplaytogarage", &G::gameplaytogarage)
        .staticField("gameplaytoMOODSSELECTION", &G::gameplaytoMOODSSELECTION);
}

CW_REGISTER(Gameplay);
