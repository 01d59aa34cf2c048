/*
 * Sets up its list at start and adds a log line to the inherited way back.
 */
#include "frontend/Levels3_Lumbrix.h"

#include "frontend/MenuWidgets.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

int Levels3_Lumbrix::LevelNo1 = 0;

void Levels3_Lumbrix::start() {
    levellist::wake(*this);
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    levellist::openCompleted(LevelButton1, Keys::Prefix::LevelsT);
}

// Hides the base method, which is not virtual. `describeList` takes `back` from this class, so the
// registered operation is this one.
void Levels3_Lumbrix::back() {
    ListScreen::back();
    print("I M WORKING 3RDBACK");
}

void Levels3_Lumbrix::describe(cw::ClassBuilder<Levels3_Lumbrix>& c) {
    levellist::describeList(c);
    c.staticField("LevelNo1", &Levels3_Lumbrix::LevelNo1);
}

CW_REGISTER(Levels3_Lumbrix);
