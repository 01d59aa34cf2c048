/*
 * Routes the player to the right menu panel and handles its buttons. On awake the code collects
 * the one-shot flags that the game modes expose as statics, picks one panel from them, and resets
 * time scale and volume. After that the button methods swap panels by hiding one object and
 * showing another, so a new panel must be hidden in the awake branches as well. Ad calls are made
 * only while ram_ok is true.
 */
#include "frontend/MainMenu.h"

#include "frontend/Links.h"
#include "platform/World.h"
#include "modes/city/GMcity.h"
#include "modes/maze/Mazemode.h"
#include "modes/offroad/Gameplay.h"
#include "platform/Vehicle.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

namespace {
// Returns the one-shot flag's value and clears it.
bool take(bool& flag) {
    // The old value has to be copied before the clear, otherwise the caller would get false every
    // time.
    const bool was = flag;
    flag = false;
    return was;
}
}  // namespace

void MainMenu::awake() {
    app().sleepTimeout = -1;
    if (ads().ram_ok && ads().hasBanner(cw::BannerPlace::BottomLeftRect)) ads().hideBanner(cw::BannerPlace::BottomLeftRect);

    const bool toGarage = take(Gameplay::gameplaytogarage);
    bool toModes = take(Gameplay::gameplaytoMOODSSELECTION);
    // take() stands on the left of || so that it runs even when toModes is already true. With the
    // operands swapped, short-circuiting would leave this flag set, and a later visit to the menu
    // would open the mode panel by surprise.
    toModes = take(GMcity::GMcitytoMOODSSELECTION) || toModes;
    toModes = take(Mazemode::MazemodetoMOODSSELECTION) || toModes;

    // A request for the mode panel wins over one for the garage. If both were set, the garage
    // request is dropped, because its flag has been cleared above.
    if (toModes) {
        mode->setActive(true);
        mainbtn->setActive(false);
        garage->setActive(false);
    } else if (toGarage) {
        garage->setActive(true);
        mainbtn->setActive(false);
        mode->setActive(false);
    } else {
        mainbtn->setActive(true);
        garage->setActive(false);
        mode->setActive(false);
    }

    coin->text = std::to_string(PrefStore::GetInt(Keys::totalBalance)) + std::to_string(PrefStore::GetInt(Keys::coin) + 50);

    // Time scale and listener volume are global, so values left by the previous scene are
    // overwritten here. This also ends an earlier Soundoff, which is not stored anywhere.
    time().timeScale = 1;
    audio().listenerVolume = 1;
}

void MainMenu::Play() {
    mainbtn->setActive(false);
    garage->setActive(true);
}

void MainMenu::SettingP() {
    // The banner belongs to the settings panel: it appears here and settingback hides it again.
    if (ads().ram_ok) ads().showBanner(cw::BannerPlace::BottomLeftRect);
    setting->setActive(true);
    mainbtn->setActive(false);
}

void MainMenu::settingback() {
    setting->setActive(false);
    mainbtn->setActive(true);
    if (ads().ram_ok) {
        ads().showInterstitial();
        if (ads().hasBanner(cw::BannerPlace::BottomLeftRect)) ads().hideBanner(cw::BannerPlace::BottomLeftRect);
    }
}

void MainMenu::ExitE() {
    exit->setActive(true);
    mainbtn->setActive(false);
}

void MainMenu::Yes() { app().quit(); }

void MainMenu::No() {
    exit->setActive(false);
    mainbtn->setActive(true);
    if (ads().ram_ok) ads().showInterstitial();
}

void MainMenu::Rateus() { app().openUrl(std::string(Links::StoreDetails) + app().identifier); }

void MainMenu::PrivacyPolicy() { app().openUrl(Links::PrivacyPolicy); }

void MainMenu::SoundOn() { audio().listenerVolume = 1; }
void MainMenu::Soundoff() { audio().listenerVolume = 0; }

void MainMenu::touch() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons; }
void MainMenu::tilt() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Tilt; }
void MainMenu::steering() { cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel; }

void MainMenu::Ad(std::string link) { app().openUrl(link); }

void MainMenu::describe(cw::ClassBuilder<MainMenu>& c) {
    using M = MainMenu;
    c.field("setting", &M::setting).field("exit", &M::exit).field("mainbtn", &M::mainbtn).field("mode", &M::mode)
        .field("garage", &M::garage).field("coin", &M::coin)
        .op("Play", &M::Play).op("SettingP", &M::SettingP).op("settingback", &M::settingback)
        .op("ExitE", &M::ExitE).op("Yes", &M::Yes).op("No", &M::No).op("Rateus", &M::Rateus)
        .op("PrivacyPolicy", &M::PrivacyPolicy).op("SoundOn", &M::SoundOn).op("Soundoff", &M::Soundoff)
        .op("touch", &M::touch).op("tilt", &M::tilt).op("steering", &M::steering).op("Ad", &M::Ad);
}

CW_REGISTER(MainMenu);
