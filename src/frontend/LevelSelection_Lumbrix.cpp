/*
 * Drives a level list whose buttons open by a marker per level, not by a running count. `start`
 * opens them and shows the cash, and `update` refreshes the player card. `SelectLevel` records the
 * choice and schedules `Next_Scene`, which does the load, so the level and the route choice are
 * set before the scene changes.
 */
#include "frontend/LevelSelection_Lumbrix.h"

#include <string>

#include "frontend/LevelListSteps.h"
#include "frontend/MenuWidgets.h"
#include "modes/ManagerPieces.h"
#include "modes/LevelWorlds.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int LevelSelection_Lumbrix::LevelNo = 0;

void LevelSelection_Lumbrix::start() {
    levellist::wake(*this);
    // `k` counts opened buttons and is not their index: starting from 0, markers on buttons 0 and
    // 2 print 0 and 1.
    levellist::openCompleted(LevelButton, Keys::Prefix::LevelsTt, [this](int) {
        print(std::to_string(k));
        ++k;
    });
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
}

// Reads the saved flag, picture and name on each update, so a change made elsewhere shows up
// without a call to this list.
void LevelSelection_Lumbrix::update() { levellist::showPlayer(Flag_pic, Profile_Pic, user_name); }

void LevelSelection_Lumbrix::SelectLevel(int LevelS) {
    pieces::interstitial(ads());
    time().timeScale = 1;
    Loading->setActive(true);
    LevelNo = LevelS;
    LevelWorlds::chooseRoute();  // "Gameplay" also holds the off-road levels
    // Each press schedules its own call. Pressing level 3 and then level 5 one second later loads
    // 2.6 s after the first press, with level 5.
    invoke("Next_Scene", 2.6f);
}

void LevelSelection_Lumbrix::Next_Scene() {
    // The first press's call loads; later presses only changed the level.
    cancelInvoke("Next_Scene");
    scenes().load(SceneId::Gameplay);
}

void LevelSelection_Lumbrix::back() {
    pieces::interstitial(ads());
    levellist::backToModes(mode_selection, level_selecton);
}

void LevelSelection_Lumbrix::ad() { pieces::interstitial(ads()); }

void LevelSelection_Lumbrix::describe(cw::ClassBuilder<LevelSelection_Lumbrix>& c) {
    using M = LevelSelection_Lumbrix;
    c.field("LevelButton", &M::LevelButton).field("Loading", &M::Loading)
        .field("mode_selection", &M::mode_selection).field("level_selecton", &M::level_selecton)
        .field("EarningTxt", &M::EarningTxt).field("user_name", &M::user_name)
        .field("Profile_Pic", &M::Profile_Pic).field("Flag_pic", &M::Flag_pic).field("k", &M::k)
        .op("SelectLevel", &M::SelectLevel).op("Next_Scene", &M::Next_Scene).op("back", &M::back)
        .op("ad", &M::ad)
        .staticField("LevelNo", &M::LevelNo);
}

CW_REGISTER(LevelSelection_Lumbrix);
