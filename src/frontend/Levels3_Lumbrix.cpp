#include "frontend/Levels3_Lumbrix.h"
#include "state/LoadingBar.h"

#include "frontend/LevelListSteps.h"
#include "frontend/MenuWidgets.h"
#include "modes/ManagerPieces.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int Levels3_Lumbrix::LevelNo1 = 0;

void Levels3_Lumbrix::start() {
    levellist::wake(*this);
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    levellist::openCompleted(LevelButton1, Keys::Prefix::LevelsT);
}

void Levels3_Lumbrix::update() { levellist::showPlayer(Flag_pic, Profile_Pic, user_name); }

void Levels3_Lumbrix::SLevel(int Level1) {
    LevelNo1 = Level1;
    lodingpnl->setActive(true);
    startRoutine(LoadScene(2.67f), "LoadScene");
}

void Levels3_Lumbrix::ad() { pieces::interstitial(ads()); }

void Levels3_Lumbrix::back() {
    pieces::interstitial(ads());
    levellist::backToModes(mode_selection, level_selecton);
    print("I M WORKING 3RDBACK");
}

void Levels3_Lumbrix::Disableallselecters() { menu::hideAll(SELECTEDIMG); }

cw::Routine Levels3_Lumbrix::LoadScene(float maxLoadingTime) {
    return loadSceneAfter(maxLoadingTime, SceneId::Gameplay_mode3, async);
}

void Levels3_Lumbrix::describe(cw::ClassBuilder<Levels3_Lumbrix>& c) {
    levellist::describeList(c);
    c.staticField("LevelNo1", &Levels3_Lumbrix::LevelNo1);
}

CW_REGISTER(Levels3_Lumbrix);
