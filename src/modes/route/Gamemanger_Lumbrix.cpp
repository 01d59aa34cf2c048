/*
 * Runs one route level from set-up to the next scene load. awake reads the static LevelNo and
 * _index, shows that level and bus, and moves the coins of the last run into the total;
 * fixedUpdate then keeps both cash texts current. Next, Restart and Home each start a routine that
 * waits before it loads a scene. The level number is static and the cash is in PrefStore, so both
 * carry over a reload. Main_Buses_Lumbrix reaches this object through instance and calls Complete
 * when a stop ends the level.
 */
#include "modes/route/Gamemanger_Lumbrix.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/route/RouteStop.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

cw::Ref<Gamemanger_Lumbrix> Gamemanger_Lumbrix::instance;

namespace {

constexpr int kReward = 500;
constexpr float kPlayVolume = 0.3f;

// "00": rounded, at least two digits.
std::string twoDigits(float v) {
    // lround takes halves away from zero, and the sign goes on after the padding: 2.5 gives 03 and
    // -4.2 gives -04.
    const long n = std::lround(v);
    std::string s = std::to_string(n < 0 ? -n : n);
    if (s.size() < 2) s = "0" + s;
    return n < 0 ? "-" + s : s;
}

} // namespace

void Gamemanger_Lumbrix::awake() {
    fillStopTables();
    app().sleepTimeout = -1;
    // instance is set before the bus is switched on below, because the bus script's awake reads
    // the levels through it.
    if (instance && instance.get() != this)
        destroy(object());
    else
        instance = this;
    Conter = 1;
    const int level = LevelSelection_Lumbrix::LevelNo;
    Inspnl[level]->setActive(true);
    levels[level]->setActive(true);
    cw::ObjectRef bus = Players[VehicleSelection_Lumbrix::_index];
    bus->setActive(true);
    bus->setPosition(Starpos[level]->position());
    bus->setRotation(Starpos[level]->rotation());
    // Coins are banked at the following level set-up, so a restart keeps them too. With 1200 in
    // the total and 75 collected the total becomes 1275; deleting the key afterwards keeps the 75
    // from being added again.
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + PrefStore::GetInt(Keys::LevelCash));
    PrefStore::DeleteKey(Keys::LevelCash);
}

// The stop content is written beside each level, on its stop volumes; the numbered
// tables are read from there, in level order.
void Gamemanger_Lumbrix::fillStopTables() {
    RouteStopTables t = collectRouteStops(levels);
    for (const std::string& p : t.problems) log().warn("Gamemanger_Lumbrix: " + p);
    if (t.rows.empty()) return;  // a scene without rows keeps the tables it sets
    // Refilling in place keeps the array's label, which its out-of-range warnings print; assigning
    // a new array would drop it.
    auto fill = [](cw::Array<cw::ObjectRef>& table, const std::vector<cw::ObjectRef>& from) {
        table.clear();
        for (const cw::ObjectRef& o : from) table.push_back(o);
    };
    // The bus script numbers its rows by the same walk over the same levels, so a row's pose,
    // passenger and shown numbers are indexes into these three tables.
    fill(MIDPOS, t.poses);
    fill(Pasengers, t.passengers);
    fill(OtherParking, t.shown);
}

void Gamemanger_Lumbrix::fixedUpdate() {
    // Closes a share of the remaining gap in each step. With LerpSpeed 5 and a step of 0.02 the
    // share is 0.1, so a target of 25 gives 2.5, then 4.75; the clamp to 1 prevents overshooting.
    // The target read below counts from the next step.
    TotalScoreBonus += (ScoreBonus - TotalScoreBonus) * std::clamp(LerpSpeed * time().fixedDeltaTime, 0.0f, 1.0f);
    coins->text = twoDigits(TotalScoreBonus) + "$";
    ScoreBonus = static_cast<float>(PrefStore::GetInt(Keys::LevelCash));
    MainCoin->text = std::to_string(PrefStore::GetInt(Keys::TotalCash)) + "$";
}

void Gamemanger_Lumbrix::Fail() { startRoutine("fDly"); }

cw::Routine Gamemanger_Lumbrix::fDly() {
    co_await cw::waitSeconds(3);
    panels[0]->setActive(true);
}

// The sound stays off until Resume, Next, Restart or Home puts the volume back to kPlayVolume.
void Gamemanger_Lumbrix::Pause() {
    panels[1]->setActive(true);
    audio().listenerVolume = 0;
}

void Gamemanger_Lumbrix::Resume() {
    HAP();
    audio().listenerVolume = kPlayVolume;
}

void Gamemanger_Lumbrix::HAP() {
    for (int k = 0; k < panels.size(); ++k) panels[k]->setActive(false);
}

// The reward goes into the total at once, while picked-up coins wait for the next awake: 1275
// becomes 1775 here. Each call pays again, so a level should reach this once.
void Gamemanger_Lumbrix::Complete() {
    startRoutine("CDly");
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) + kReward);
}

cw::Routine Gamemanger_Lumbrix::CDly() {
    congrats->setActive(true);
    hideBuses();
    co_await cw::waitSeconds(0.5);
    ads().showInterstitial();
    co_await cw::waitSeconds(2);
    const int level = LevelSelection_Lumbrix::LevelNo;
    panels[2]->setActive(true);
    // A failed log call is printed and swallowed, because the steps after it still have to hide
    // the message and store the level's flag.
    try {
        analytics().logEvent("Level_No_Mode_1" + std::to_string(level));
    } catch (const std::exception& e) {
        print(e.what());
    }
    congrats->setActive(false);
    PrefStore::SetInt(indexedKey(Keys::Prefix::LevelsTt, level), 1);
}

void Gamemanger_Lumbrix::Next() {
    hidePanels();
    LODING->setActive(true);
    audio().listenerVolume = kPlayVolume;
    startRoutine("NDlay");
}

cw::Routine Gamemanger_Lumbrix::NDlay() {
    co_await cw::waitSeconds(3);
    // The levels share one scene, so moving on means raising the index and loading that scene
    // again. With 10 levels, 8 becomes 9 and reloads, while 9 leads to the main menu. An empty
    // array compares with -1 and also goes to the menu.
    if (LevelSelection_Lumbrix::LevelNo < levels.size() - 1) {
        LevelSelection_Lumbrix::LevelNo += 1;
        scenes().load(scenes().activeBuildIndex());
    } else {
        scenes().load(SceneId::MainMenu);
    }
}

void Gamemanger_Lumbrix::Restart() {
    hidePanels();
    LODING->setActive(true);
    audio().listenerVolume = kPlayVolume;
    hideBuses();
    startRoutine("RDly");
}

cw::Routine Gamemanger_Lumbrix::RDly() {
    co_await cw::waitSeconds(2.6);
    scenes().load(scenes().activeBuildIndex());
}

void Gamemanger_Lumbrix::Home() {
    audio().listenerVolume = kPlayVolume;
    hideBuses();
    startRoutine("HDly");
}

cw::Routine Gamemanger_Lumbrix::HDly() {
    co_await cw::waitSeconds(3);
    scenes().load(SceneId::Splash_LOdings2);
}

// Ins_on is the exact reverse: while the level's Inspnl entry is open, UI1 is hidden and the buses
// are kinematic, so forces do not move them.
void Gamemanger_Lumbrix::Insok() {
    Inspnl[LevelSelection_Lumbrix::LevelNo]->setActive(false);
    UI1->setActive(true);
    setBusesKinematic(false);
}

void Gamemanger_Lumbrix::Ins_on() {
    Inspnl[LevelSelection_Lumbrix::LevelNo]->setActive(true);
    UI1->setActive(false);
    setBusesKinematic(true);
}

void Gamemanger_Lumbrix::SWitchCtrl(int conter) {
    static constexpr cw::ControlScheme table[] = {cw::ControlScheme::Wheel, cw::ControlScheme::Buttons,
                                                  cw::ControlScheme::Tilt};
    if (conter >= 0 && conter < 3) cw::VehicleSettings::controlScheme = table[conter];
}

// Conter holds the result of the last toggle, 1 for wheel and 0 for buttons; the direct setters do
// not change it.
void Gamemanger_Lumbrix::SWitchCtrl_2() {
    if (Conter == 1) {
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
        Conter = 0;
    } else if (Conter == 0) {
        cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
        Conter = 1;
    }
}

void Gamemanger_Lumbrix::streeng() {
    controal_select_img[0]->setActive(false);
    controal_select_img[1]->setActive(false);
    controal_select_img[2]->setActive(true);
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
}

void Gamemanger_Lumbrix::button() {
    controal_select_img[2]->setActive(false);
    controal_select_img[0]->setActive(false);
    controal_select_img[1]->setActive(true);
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
}

// Its own highlight is open; [1] stays as it is.
void Gamemanger_Lumbrix::tilt() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt;
    controal_select_img[2]->setActive(false);
    controal_select_img[0]->setActive(false);
}

void Gamemanger_Lumbrix::Dragsss() { startRoutine(drags(), "drags"); }

// Slows the bus by raising its drag to 5 for 1.5 seconds, then sets a fixed 0.001, whatever the
// drag was before.
cw::Routine Gamemanger_Lumbrix::drags() {
    Players[VehicleSelection_Lumbrix::_index]->getComponent<cw::Rigidbody>()->drag = 5;
    co_await cw::waitSeconds(1.5);
    Players[VehicleSelection_Lumbrix::_index]->getComponent<cw::Rigidbody>()->drag = 0.001f;
}

void Gamemanger_Lumbrix::ad() {
    if (ads().ram_ok) ads().showInterstitial();
}

void Gamemanger_Lumbrix::larg_on() {
    if (!ads().ram_ok) return;
    ads().showBanner(cw::BannerPlace::TopLeft, 350);
    ads().hideBanner(cw::BannerPlace::Top);
}

void Gamemanger_Lumbrix::banner_on() {
    if (!ads().ram_ok) return;
    ads().hideBanner(cw::BannerPlace::TopLeft);
    ads().showBanner(cw::BannerPlace::Top);
}

// Touches only the first three entries, whereas HAP closes the whole array.
void Gamemanger_Lumbrix::hidePanels() {
    for (int k = 0; k <= 2; ++k) panels[k]->setActive(false);
}

void Gamemanger_Lumbrix::hideBuses() {
    for (int k = 0; k < Players.size(); ++k) Players[k]->setActive(false);
}

void Gamemanger_Lumbrix::setBusesKinematic(bool on) {
    for (int k = 0; k < Players.size(); ++k) Players[k]->getComponent<cw::Rigidbody>()->isKinematic = on;
}

// The routine names here must equal the strings given to startRoutine above, such as CDly in
// Complete.
void Gamemanger_Lumbrix::describe(cw::ClassBuilder<Gamemanger_Lumbrix>& c) {
    using M = Gamemanger_Lumbrix;
    c.field("panels", &M::panels).field("Players", &M::Players).field("levels", &M::levels)
        .field("Starpos", &M::Starpos).field("Inspnl", &M::Inspnl).field("Pasengers", &M::Pasengers)
        .field("MIDPOS", &M::MIDPOS).field("OtherParking", &M::OtherParking).field("UI", &M::UI)
        .field("Rcc_Cam", &M::Rcc_Cam).field("Door_Sound", &M::Door_Sound).field("plyar_mesh", &M::plyar_mesh)
        .field("LODING", &M::LODING).field("UI1", &M::UI1).field("congrats", &M::congrats)
        .field("controal_select_img", &M::controal_select_img).field("coins", &M::coins)
        .field("MainCoin", &M::MainCoin).field("LerpSpeed", &M::LerpSpeed).field("ScoreBonus", &M::ScoreBonus)
        .field("TotalScoreBonus", &M::TotalScoreBonus).field("Conter", &M::Conter)
        .op("Fail", &M::Fail).op("Pause", &M::Pause).op("Resume", &M::Resume).op("HAP", &M::HAP)
        .op("Complete", &M::Complete).op("Next", &M::Next).op("Restart", &M::Restart).op("Home", &M::Home)
        .op("Insok", &M::Insok).op("Ins_on", &M::Ins_on).op("SWitchCtrl", &M::SWitchCtrl)
        .op("SWitchCtrl_2", &M::SWitchCtrl_2).op("streeng", &M::streeng).op("button", &M::button)
        .op("tilt", &M::tilt).op("Dragsss", &M::Dragsss).op("ad", &M::ad).op("larg_on", &M::larg_on)
        .op("banner_on", &M::banner_on)
        .routine("fDly", &M::fDly).routine("CDly", &M::CDly).routine("NDlay", &M::NDlay)
        .routine("RDly", &M::RDly).routine("HDly", &M::HDly).routine("drags", &M::drags)
        .staticField("instance", &M::instance);
}

CW_REGISTER(Gamemanger_Lumbrix);
