#include "frontend/LevelSelection_Lumbrix.h"

#include <string>

#include "frontend/MenuWidgets.h"
#include "modes/LevelWorlds.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int LevelSelection_Lumbrix::LevelNo = 0;

void LevelSelection_Lumbrix::start() {
    app().sleepTimeout = -1;
    time().timeScale = 1;
    for (int i = 0; i < LevelButton.size(); ++i) {
        if (PrefStore::GetInt(indexedKey(Keys::Prefix::LevelsTt, i)) != 1) continue;
        LevelButton[i]->getComponent<cw::Button>()->interactable = true;
        LevelButton[i]->child(0)->setActive(false);
        print(std::to_string(k));
        ++k;
    }
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
}

void LevelSelection_Lumbrix::update() {
    Flag_pic[PrefStore::GetInt(Keys::flag)]->setActive(true);
    menu::showOnly(Profile_Pic, PrefStore::GetInt(Keys::PIC));
    user_name->text = PrefStore::GetString(Keys::Name);
}

void LevelSelection_Lumbrix::SelectLevel(int LevelS) {
    if (ads().ram_ok) ads().showInterstitial();
    time().timeScale = 1;
    Loading->setActive(true);
    LevelNo = LevelS;
    LevelWorlds::chooseRoute();  // "Gameplay" also holds the off-road levels
    invoke("Next_Scene", 2.6f);
}

void LevelSelection_Lumbrix::Next_Scene() {
    // The first press's call loads; later presses only changed the level.
    cancelInvoke("Next_Scene");
    scenes().load(SceneId::Gameplay);
}

void LevelSelection_Lumbrix::back() {
    if (ads().ram_ok) ads().showInterstitial();
    mode_selection->setActive(true);
    level_selecton->setActive(false);
}

void LevelSelection_Lumbrix::ad() {
    if (ads().ram_ok) ads().showInterstitial();
}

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
