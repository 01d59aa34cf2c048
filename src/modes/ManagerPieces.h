#pragma once
// Steps that several level managers take alike, written once. A manager keeps its
// own operations (names, fields, registration) and calls these from them; where a
// manager's rule differs in a detail it keeps its own version instead.
#include <string>

#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"

namespace pieces {

// ---- ads: every call here is skipped when the device is short of memory (`ram_ok` false)

// The pause and failed-panel ads: the bottom-left banner, then an interstitial.
void panelAds(cw::AdsService& ads);
// `ad`: an interstitial.
void interstitial(cw::AdsService& ads);
// `larg_on`: the custom-width top-left banner in place of the top one.
void largeBannerOn(cw::AdsService& ads);
// `banner_on`: the top banner in place of the top-left one.
void bannerOn(cw::AdsService& ads);
// Hides a banner if one is shown there (whatever `ram_ok` holds).
void hideBanner(cw::AdsService& ads, cw::BannerPlace place);

// ---- driving screen

// The music's "nextmusic" button: the next clip, wrapping, and play it.
void nextTrack(const cw::Ref<cw::AudioSource>& music, const cw::Array<cw::AudioClip>& clips, int& index);
// `controlchange`: Wheel and Buttons in turn.
void toggleControls(bool& arrowcontrol);
// The gear indicator: the drive or reverse button lit after the gear lever.
struct GearLook {
    const cw::Ref<cw::GearButton>& scroller;
    const cw::Ref<cw::Image>& driveBtn;
    const cw::Ref<cw::Image>& reverseBtn;
    const cw::Sprite& drive;
    const cw::Sprite& driveActive;
    const cw::Sprite& reverse;
    const cw::Sprite& reverseActive;
};
void showGear(const GearLook& look);
// Writes the level clock; true once it reads zero.
bool showClock(const cw::Ref<cw::Text>& timer, float totalSeconds);
// Whether any of these panels is up (an empty handle counts as not shown). A level's clock
// stands still while the player reads a panel (pause, instructions, the level's end): the
// game keeps running behind them, and a clock that ran on could lose a paused or won level.
bool anyShown(const cw::Array<cw::ObjectRef>& panels);
bool shown(const cw::ObjectRef& panel);

// ---- leaving the level

// Loads the current scene again by its build index.
void reload(const cw::Script& manager);
// Next level: below the last, print "koko", raise the level number and reload; false on the last.
bool nextLevel(const cw::Script& manager, int& level, int levelCount);

}  // namespace pieces
