/*
 * Runs one city level from set-up to exit. awake places the chosen vehicle, opens the level root
 * for Levels4_Lumbrix::LevelNo4 and loads the clock; update counts it down unless a panel holds
 * it, and at zero the level fails. com and fail both raise levelEnded, which stops the clock for
 * good, and leave the closing pictures and panels to timed routines. Moving on reloads the same
 * scene, so the static level number that awake reads again decides which level comes up.
 */
#include "modes/city/GMcity.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/ManagerPieces.h"
#include "modes/city/playermode2.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

bool GMcity::GMcitytoMOODSSELECTION = false;

// LevelNo4 picks the start pose, the level root and the instruction panel, so the children of
// startpos, levels and instruction must share one numbering.
void GMcity::awake() {
    enignstratbtn->setActive(true);
    steering();
    app().targetFrameRate = 0;
    showCash();
    const int level = Levels4_Lumbrix::LevelNo4;
    cw::ObjectRef car = vehicle();
    car->setPosition(startpos->child(level)->position());
    // The pose is set before the vehicle is switched on, so one that is inactive in the scene
    // first appears at its start place.
    car->setRotation(startpos->child(level)->rotation());
    car->setActive(true);
    levels[level]->setActive(true);
    // A level number the table does not cover would start the clock at 0 and fail at once;
    // the nearest entry keeps the level playable.
    if (levelTime.size() > 0)
        totalTime = levelTime[std::clamp(LevelSelection::levelNO, 0, levelTime.size() - 1)];
    path = levels[level]->child(0);
    app().sleepTimeout = -1;
    horn->clip = hornclip[PrefStore::GetInt(Keys::horn)];
    l_1();
    MenuProfileImage->sprite = Picture[PrefStore::GetInt(Keys::Profile)];
    // Level 4 opens with the scene that l_1 has just started; delyin brings the button back 10
    // seconds later.
    if (level == 4) enignstratbtn->setActive(false);
}

// The game runs on behind the pause and instruction panels; the clock stands still there, and
// stops once the level has ended (a won level would fail later, a lost one fail every frame).
void GMcity::update() {
    if (levelEnded) return;
    if (clockHeld()) {
        // The result is dropped, so even a clock at zero cannot lose the level while a panel is
        // up.
        pieces::showClock(timer, totalTime);
        return;
    }
    totalTime -= time().deltaTime;
    UpdateLevelTimer(totalTime);
}

// The range test comes first, so a level without an instruction entry never reads outside the
// array; for such a level the panels alone hold the clock.
bool GMcity::clockHeld() const {
    const int level = Levels4_Lumbrix::LevelNo4;
    const bool reading = level >= 0 && level < instruction.size() && pieces::shown(instruction[level]);
    return reading || pieces::anyShown(panels);
}

// showClock writes the text and reports zero in one call. Called from outside by its registered
// name, this shows totalSeconds but leaves totalTime as it was.
void GMcity::UpdateLevelTimer(float totalSeconds) {
    if (pieces::showClock(timer, totalSeconds)) {
        panels[2]->setActive(true);
        fail();
    }
}

// Levels 2 and 4 have a timed opening; the other levels pass through with nothing started.
void GMcity::l_1() {
    const int level = Levels4_Lumbrix::LevelNo4;
    if (level == 4) startRoutine(delyin(), "delyin");
    if (level == 2) {
        enignstratbtn->setActive(false);
        startRoutine(dely2(), "dely2");
    }
}

void GMcity::inst() { startRoutine(delyin(), "delyin"); }

// fade2 covers seconds 8 to 10. At second 10 the fade and l_1cam go off and the start button
// appears in one step, with no wait between them.
cw::Routine GMcity::delyin() {
    co_await cw::waitSeconds(8);
    fade2->setActive(true);
    co_await cw::waitSeconds(2);
    fade2->setActive(false);
    l_1cam->setActive(false);
    enignstratbtn->setActive(true);
}

cw::Routine GMcity::dely2() {
    co_await cw::waitSeconds(8);
    Triger02->setActive(true);
    l_2scn->setActive(false);
}

// Time itself is not stopped: showing panel 0 is what makes clockHeld true. The instruction panel
// is closed too, so it no longer holds the clock after resume.
void GMcity::pause() {
    panels[0]->setActive(true);
    audio().listenerVolume = 0;
    instruction[Levels4_Lumbrix::LevelNo4]->setActive(false);
}

void GMcity::resume() {
    time().timeScale = 1;
    // Closing the panels is what releases the clock, since clockHeld looks at whether they are
    // shown.
    DAP();
    audio().listenerVolume = 1;
}

void GMcity::DAP() {
    for (int k = 0; k < panels.size(); ++k) panels[k]->setActive(false);
}

// Hiding the instruction panel also lets the clock start, because clockHeld counts that panel as
// reading time.
void GMcity::ok() {
    instruction[Levels4_Lumbrix::LevelNo4]->setActive(false);
    uimain->setActive(true);
}

void GMcity::com() {
    // Raised first, so the clock cannot fail a won level during the waits in CMPLETE.
    levelEnded = true;
    auto controller = vehicle()->getComponent<cw::VehicleController>();
    controller->idleEngineSoundVolume = 0;
    controller->minEngineSoundPitch = 0;
    musicplay->stop();
    print("Level Completed");
    // The reward is added to the stored sum, so 2500 becomes 3500; showCash reads the store again
    // and must come after the write.
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + 1000);
    showCash();
    const int level = Levels4_Lumbrix::LevelNo4;
    analytics().logEvent("completed_city", "level_no", level);
    print(std::to_string(level));
    playermode2::instance->COINS();
    startRoutine(CMPLETE(), "CMPLETE");
}

// Counted from the finish, the ad comes at 0.5 seconds and the unlock and panel at 2.5. LevelNo4
// still names the finished level here, as loadddd raises it only on the way to the next one. Each
// level has its own key, so a replay just writes 1 again.
cw::Routine GMcity::CMPLETE() {
    FADE->setActive(true);
    co_await cw::waitSeconds(0.5);
    ad();
    co_await cw::waitSeconds(2);
    print("unlocked");
    PrefStore::SetInt(indexedKey(Keys::Prefix::Levels4, Levels4_Lumbrix::LevelNo4), 1);
    panels[1]->setActive(true);
    FADE->setActive(false);
}

void GMcity::fail() {
    levelEnded = true;
    print("Level fail");
    // Started by its registered name, so this string must match the routine entry in describe.
    startRoutine("imageeeeeeWaste");
    audio().listenerVolume = 0;
}

cw::Routine GMcity::imageeeeeeWaste() {
    lossss->setActive(true);
    co_await cw::waitSeconds(2);
    panels[2]->setActive(true);
    audio().listenerVolume = 0;
}

// plyar_mesh is read with the same garage index as player, so both arrays must keep the same
// order. Only the renderer is switched; the object itself stays active.
void GMcity::Count_2() {
    auto body = plyar_mesh[VehicleSelection_Lumbrix::_index]->getComponent<cw::MeshRenderer>();
    if (playermode2::instance->ind == 1) {
        print("if");
        body->setEnabled(false);
    } else {
        body->setEnabled(true);
    }
}

// Sets the scheme and lights exactly one of the three marks, as tilt and buttons do. awake calls
// this, so each load of the level begins with Wheel.
void GMcity::steering() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
    active_png[0]->setActive(true);
    active_png[1]->setActive(false);
    active_png[2]->setActive(false);
}

void GMcity::tilt() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt;
    active_png[0]->setActive(false);
    active_png[1]->setActive(true);
    active_png[2]->setActive(false);
}

void GMcity::buttons() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
    active_png[0]->setActive(false);
    active_png[1]->setActive(false);
    active_png[2]->setActive(true);
}

void GMcity::controlchange() {
    pieces::toggleControls(arrowcontrol);
}

void GMcity::buttonfunction(std::string button) {
    // musicL is passed by reference, which keeps the place in the list between presses.
    if (button == "nextmusic") pieces::nextTrack(musicplay, audios, musicL);
}

// The price may take the last of the cash: 750 buys at 750 and leaves 0, while 749 returns false
// and stores nothing. Only the cash changes here, not a fuel amount.
bool GMcity::buyFuel(int price) {
    const int cash = PrefStore::GetInt(Keys::TotalCash);
    if (cash < price) return false;
    PrefStore::SetInt(Keys::TotalCash, cash - price);
    showCash();
    return true;
}

void GMcity::fule500() {
    if (!buyFuel(500)) full_panal[0]->setActive(false);
}

// Charges 750, not the 700 of its name. When the cash falls short it closes the first full_panal
// entry, as fule500 does; fule1000 only prints.
void GMcity::fule700() {
    if (buyFuel(750)) return;
    print("your balse is low then 750");
    full_panal[0]->setActive(false);
}

void GMcity::fule1000() {
    if (!buyFuel(1000)) print("your balse is low then 1000");
}

void GMcity::PETROLPASY() { startRoutine(petrolll(), "petrolll"); }

// The vehicle keeps its present drag for 3 seconds before it is released to 0 and the picture
// goes.
cw::Routine GMcity::petrolll() {
    if (Levels4_Lumbrix::LevelNo4 == 4) arow02->setActive(true);
    co_await cw::waitSeconds(3);
    setDrag(0);
    imageblackfuel->setActive(false);
}

// Drag slows the body: 1 holds it back, 0.01 leaves it almost free.
void GMcity::Up() { setDrag(1); }
void GMcity::own() { setDrag(0.01f); }
void GMcity::DRAGS_LOSE() { setDrag(0.01f); }

void GMcity::next() {
    LoadingL->setActive(true);
    audio().listenerVolume = 1;
    startRoutine(loadddd(), "loadddd");
}

// With 5 levels, number 3 becomes 4 and the scene reloads, while 4 goes to the main menu. The
// number has to rise before the reload, because awake picks the level from it.
cw::Routine GMcity::loadddd() {
    co_await cw::waitSeconds(4);
    if (Levels4_Lumbrix::LevelNo4 < levels.size() - 1) {
        Levels4_Lumbrix::LevelNo4 += 1;
        pieces::reload(*this);
    } else {
        scenes().load(SceneId::MainMenu);
    }
    audio().listenerVolume = 1;
}

void GMcity::Restart() { startRoutine(LoadingLL(), "LoadingLL"); }

cw::Routine GMcity::LoadingLL() {
    LoadingL->setActive(true);
    co_await cw::waitSeconds(3);
    if (ads().ram_ok) pieces::hideBanner(ads(), cw::BannerPlace::BottomLeftRect);
    pieces::reload(*this);
    // pause and fail set the volume to 0 and awake does not touch it, so the way out raises it
    // again.
    audio().listenerVolume = 1;
}

void GMcity::Retsart() {
    startRoutine(Loading(), "Loading");
    LoadingL->setActive(true);
}

// Like LoadingLL, but it leaves the banner alone; the loading picture is shown by Retsart.
cw::Routine GMcity::Loading() {
    co_await cw::waitSeconds(3);
    pieces::reload(*this);
    audio().listenerVolume = 1;
}

void GMcity::REEEE() { pieces::reload(*this); }

void GMcity::Home() {
    if (ads().ram_ok) pieces::hideBanner(ads(), cw::BannerPlace::BottomLeftRect);
    scenes().load(SceneId::Splash_LOdings2);
}

void GMcity::ad() { pieces::interstitial(ads()); }
void GMcity::larg_on() { pieces::largeBannerOn(ads()); }
void GMcity::banner_on() { pieces::bannerOn(ads()); }

// Looked up on each call, so it follows the garage index, which must lie within player.
cw::ObjectRef GMcity::vehicle() const { return player[VehicleSelection_Lumbrix::_index]; }

void GMcity::setDrag(float drag) const { vehicle()->getComponent<cw::Rigidbody>()->drag = drag; }

void GMcity::showCash() { EarningTxt->text = std::to_string(PrefStore::GetInt(Keys::TotalCash)); }

// The strings are the names by which members are found, so their odd spelling has to stay: fail
// starts imageeeeeeWaste through one of them. A new routine started by name needs an entry here as
// well.
void GMcity::describe(cw::ClassBuilder<GMcity>& c) {
    using M = GMcity;
    c.field("levels", &M::levels).field("instruction", &M::instruction).field("player", &M::player)
        .field("plyar_mesh", &M::plyar_mesh).field("panels", &M::panels).field("active_png", &M::active_png)
        .field("full_panal", &M::full_panal).field("startpos", &M::startpos).field("mid_pss", &M::mid_pss)
        .field("levelTime", &M::levelTime).field("totalTime", &M::totalTime).field("path", &M::path)
        .field("uimain", &M::uimain).field("LoadingL", &M::LoadingL).field("FADE", &M::FADE)
        .field("fade2", &M::fade2).field("lossss", &M::lossss).field("enignstratbtn", &M::enignstratbtn)
        .field("l_1cam", &M::l_1cam).field("Triger02", &M::Triger02).field("l_2scn", &M::l_2scn)
        .field("arow02", &M::arow02).field("imageblackfuel", &M::imageblackfuel).field("UI", &M::UI)
        .field("rcccamera", &M::rcccamera).field("lowfuelimage", &M::lowfuelimage).field("FUELMAIN", &M::FUELMAIN)
        .field("panchercamera", &M::panchercamera).field("l_3scn", &M::l_3scn).field("washmac", &M::washmac)
        .field("washmacidle", &M::washmacidle).field("leve2_end_point", &M::leve2_end_point)
        .field("lev1_end_bus", &M::lev1_end_bus).field("GATE01", &M::GATE01).field("GATE02", &M::GATE02)
        .field("musicplay", &M::musicplay).field("audios", &M::audios).field("musicL", &M::musicL)
        .field("horn", &M::horn).field("hornclip", &M::hornclip).field("timer", &M::timer)
        .field("EarningTxt", &M::EarningTxt).field("MenuProfileImage", &M::MenuProfileImage)
        .field("Picture", &M::Picture).field("arrowcontrol", &M::arrowcontrol)
        .op("pause", &M::pause).op("resume", &M::resume).op("DAP", &M::DAP).op("ok", &M::ok).op("com", &M::com)
        .op("fail", &M::fail).op("Count_2", &M::Count_2).op("steering", &M::steering).op("tilt", &M::tilt)
        .op("buttons", &M::buttons).op("controlchange", &M::controlchange)
        .op("buttonfunction", &M::buttonfunction).op("PETROLPASY", &M::PETROLPASY).op("fule500", &M::fule500)
        .op("fule700", &M::fule700).op("fule1000", &M::fule1000).op("Up", &M::Up).op("own", &M::own)
        .op("DRAGS_LOSE", &M::DRAGS_LOSE).op("inst", &M::inst).op("l_1", &M::l_1).op("next", &M::next)
        .op("Restart", &M::Restart).op("Retsart", &M::Retsart).op("REEEE", &M::REEEE).op("Home", &M::Home)
        .op("ad", &M::ad).op("larg_on", &M::larg_on).op("banner_on", &M::banner_on)
        .op("UpdateLevelTimer", &M::UpdateLevelTimer)
        .routine("delyin", &M::delyin).routine("dely2", &M::dely2).routine("CMPLETE", &M::CMPLETE)
        .routine("imageeeeeeWaste", &M::imageeeeeeWaste).routine("petrolll", &M::petrolll)
        .routine("loadddd", &M::loadddd).routine("LoadingLL", &M::LoadingLL).routine("Loading", &M::Loading)
        .staticField("GMcitytoMOODSSELECTION", &M::GMcitytoMOODSSELECTION);
}

CW_REGISTER(GMcity);
