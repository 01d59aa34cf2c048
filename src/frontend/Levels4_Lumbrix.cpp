#include "frontend/Levels4_Lumbrix.h"
#include "state/LoadingBar.h"

#include "frontend/MenuWidgets.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int Levels4_Lumbrix::LevelNo4 = 0;

void Levels4_Lumbrix::start() {
    app().sleepTimeout = -1;
    time().timeScale = 1;
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    for (int k = 0; k < LevelButton1.size(); ++k) {
        if (PrefStore::GetInt(indexedKey(Keys::Prefix::Levels4, k)) != 1) continue;
        LevelButton1[k]->getComponent<cw::Button>()->interactable = true;
        LevelButton1[k]->child(0)->setActive(false);
    }
}

void Levels4_Lumbrix::update() {
    Flag_pic[PrefStore::GetInt(Keys::flag)]->setActive(true);
    menu::showOnly(Profile_Pic, PrefStore::GetInt(Keys::PIC));
    user_name->text = PrefStore::GetString(Keys::Name);
}

void Levels4_Lumbrix::SLevel(int Levels4) {
    LevelNo4 = Levels4;
    lodingpnl->setActive(true);
    startRoutine(LoadScene(2.67f), "LoadScene");
}

void Levels4_Lumbrix::ad() {
    if (ads().ram_ok) ads().showInterstitial();
}

void Levels4_Lumbrix::back() {
    if (ads().ram_ok) ads().showInterstitial();
    mode_selection->setActive(true);
    level_selecton->setActive(false);
    print("I M WORKING 3RDBACK");
}

cw::Routine Levels4_Lumbrix::LoadScene(float maxLoadingTime) {
    return loadSceneAfter(maxLoadingTime, SceneId::Citymode, async);
}

void Levels4_Lumbrix::describe(cw::ClassBuilder<Levels4_Lumbrix>& c) {
    using M = Levels4_Lumbrix;
    c.field("lodingpnl", &M::lodingpnl).field("mode_selection", &M::mode_selection)
        .field("level_selecton", &M::level_selecton).field("LevelButton1", &M::LevelButton1)
        .field("Profile_Pic", &M::Profile_Pic).field("Flag_pic", &M::Flag_pic)
        .field("user_name", &M::user_name).field("EarningTxt", &M::EarningTxt)
        .op("SLevel", &M::SLevel).op("ad", &M::ad).op("back", &M::back)
        .routine("LoadScene", &M::LoadScene)
        .staticField("LevelNo4", &M::LevelNo4);
}

CW_REGISTER(Levels4_Lumbrix);
