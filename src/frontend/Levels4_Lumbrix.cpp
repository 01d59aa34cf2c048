/*
 * Sets up its list at start, with the choice going to `LevelNo4` through the base class.
 */
#include "frontend/Levels4_Lumbrix.h"

#include "frontend/MenuWidgets.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

int Levels4_Lumbrix::LevelNo4 = 0;

void Levels4_Lumbrix::start() {
    levellist::wake(*this);
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    levellist::openCompleted(LevelButton1, Keys::Prefix::Levels4);
}

void Levels4_Lumbrix::back() {
    ListScreen::back();
    print("I M WORKING 3RDBACK");
}

void Levels4_Lumbrix::describe(cw::ClassBuilder<Levels4_Lumbrix>& c) {
    // This class has no `SELECTEDIMG` or `Disableallselecters`, so the compile-time checks in
    // `describeList` leave both out of the registration.
    levellist::describeList(c);
    c.staticField("LevelNo4", &Levels4_Lumbrix::LevelNo4);
}

CW_REGISTER(Levels4_Lumbrix);
