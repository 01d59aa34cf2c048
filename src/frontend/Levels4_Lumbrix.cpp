#include "frontend/Levels4_Lumbrix.h"
#include "state/LoadingBar.h"

#include "frontend/LevelListSteps.h"
#include "frontend/MenuWidgets.h"
#include "modes/ManagerPieces.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int Levels4_Lumbrix::LevelNo4 = 0;

void Levels4_Lumbrix::start() {
    levellist::wake(*this);
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    levellist::openCompleted(LevelButton1, Keys::Prefix::Levels4);
}

void Levels4_Lumbrix::update() { levellist::showPlayer(Flag_pic, Profile_Pic, user_name); }

void Levels4_Lumbrix::SLevel(int Levels4) {
    LevelNo4 = Levels4;
    lodingpnl->setActive(true);
    startRoutine(LoadScene(2.67f), "LoadScene");
}

void Levels4_Lumbrix::ad() { pieces::interstitial(ads()); }

void Levels4_Lumbrix::back() {
    pieces::interstitial(ads());
    levellist::backToModes(mode_selection, level_selecton);
    print("I M WORKING 3RDBACK");
}

cw::Routine Levels4_Lumbrix::LoadScene(float maxLoadingTime) {
    return loadSceneAfter(maxLoadingTime, SceneId::Citymode, async);
}

void Levels4_Lumbrix::describe(cw::ClassBuilder<Levels4_Lumbrix>& c) {
    levellist::describeList(c);
    c.staticField("LevelNo4", &Levels4_Lumbrix::LevelNo4);
}

CW_REGISTER(Levels4_Lumbrix);
