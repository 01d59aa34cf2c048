#include "frontend/Levels2_Lumbrix.h"
#include "state/LoadingBar.h"

#include "frontend/LevelListSteps.h"
#include "frontend/MenuWidgets.h"
#include "modes/ManagerPieces.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int Levels2_Lumbrix::LevelNo1 = 0;

void Levels2_Lumbrix::start() {
    levellist::wake(*this);
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    levellist::openCompleted(LevelButton1, Keys::Prefix::Levels, [this](int) { menu::hideAll(SELECTEDIMG); });
}

void Levels2_Lumbrix::update() { levellist::showPlayer(Flag_pic, Profile_Pic, user_name); }

void Levels2_Lumbrix::SLevel(int Level1) {
    LevelNo1 = Level1;
    lodingpnl->setActive(true);
    startRoutine(LoadScene(2.67f), "LoadScene");
}

void Levels2_Lumbrix::ad() { pieces::interstitial(ads()); }

void Levels2_Lumbrix::back() {
    ad();
    levellist::backToModes(mode_selection, level_selecton);
}

void Levels2_Lumbrix::Disableallselecters() { menu::hideAll(SELECTEDIMG); }

cw::Routine Levels2_Lumbrix::LoadScene(float maxLoadingTime) {
    return loadSceneAfter(maxLoadingTime, SceneId::Parking, async);
}

void Levels2_Lumbrix::describe(cw::ClassBuilder<Levels2_Lumbrix>& c) {
    levellist::describeList(c);
    c.staticField("LevelNo1", &Levels2_Lumbrix::LevelNo1);
}

CW_REGISTER(Levels2_Lumbrix);
