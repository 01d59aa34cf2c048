/*
 * Helper functions for ads, music, controls, gear pictures, the level clock, panel checks and
 * scene loading. They keep no state of their own: callers pass in the services and widgets, and
 * nextTrack, toggleControls and nextLevel update the caller's variable through a reference.
 */
#include "modes/ManagerPieces.h"

#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/LevelClock.h"

namespace pieces {

void panelAds(cw::AdsService& ads) {
    if (!ads.ram_ok) return;
    ads.showBanner(cw::BannerPlace::BottomLeftRect);
    ads.showInterstitial();
}

void interstitial(cw::AdsService& ads) {
    if (ads.ram_ok) ads.showInterstitial();
}

void largeBannerOn(cw::AdsService& ads) {
    if (!ads.ram_ok) return;
    ads.showBanner(cw::BannerPlace::TopLeft, 350);
    if (ads.hasBanner(cw::BannerPlace::Top)) ads.hideBanner(cw::BannerPlace::Top);
}

void bannerOn(cw::AdsService& ads) {
    if (!ads.ram_ok) return;
    if (ads.hasBanner(cw::BannerPlace::TopLeft)) ads.hideBanner(cw::BannerPlace::TopLeft);
    ads.showBanner(cw::BannerPlace::Top);
}

// Not gated by ram_ok, so a banner that is already up can still be removed when ads are off.
void hideBanner(cw::AdsService& ads, cw::BannerPlace place) {
    if (ads.hasBanner(place)) ads.hideBanner(place);
}

// Steps before playing, so with 3 clips index 0 plays clip 1 and index 2 wraps to clip 0. The
// array must not be empty.
void nextTrack(const cw::Ref<cw::AudioSource>& music, const cw::Array<cw::AudioClip>& clips, int& index) {
    if (index >= clips.size() - 1)
        index = 0;
    else
        index += 1;
    music->clip = clips[index];
    music->play();
}

void toggleControls(bool& arrowcontrol) {
    // The scheme follows the old flag, which is flipped afterwards: true selects Wheel and becomes
    // false. Swapping the two lines would reverse the choice.
    cw::VehicleSettings::controlScheme = arrowcontrol ? cw::ControlScheme::Wheel : cw::ControlScheme::Buttons;
    arrowcontrol = !arrowcontrol;
}

void showGear(const GearLook& look) {
    // Any direction other than 0 counts as reverse.
    if (look.scroller->direction != 0) {
        look.driveBtn->sprite = look.drive;
        look.reverseBtn->sprite = look.reverseActive;
    } else {
        look.driveBtn->sprite = look.driveActive;
        look.reverseBtn->sprite = look.reverse;
    }
}

bool showClock(const cw::Ref<cw::Text>& timer, float totalSeconds) {
    const LevelClock clock = readLevelClock(totalSeconds);
    timer->text = clock.text();
    return clock.atZero();
}

bool shown(const cw::ObjectRef& panel) {
    const cw::GameObject* o = panel.get();
    // An empty reference counts as not shown.
    return o != nullptr && o->activeInHierarchy();
}

bool anyShown(const cw::Array<cw::ObjectRef>& panels) {
    for (int k = 0; k < panels.size(); ++k)
        if (shown(panels[k])) return true;
    return false;
}

void reload(const cw::Script& manager) { manager.scenes().load(manager.scenes().activeBuildIndex()); }

// Levels count from 0: with 10 levels, 8 becomes 9 and the scene reloads, while 9 returns false
// and changes nothing.
bool nextLevel(const cw::Script& manager, int& level, int levelCount) {
    if (level >= levelCount - 1) return false;
    manager.print("koko");
    level += 1;
    reload(manager);
    return true;
}

}  // namespace pieces
