/*
 * Sets up the list once at start; choosing a level, loading and going back come from the base
 * class.
 */
#include "frontend/Levels2_Lumbrix.h"

#include "frontend/MenuWidgets.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

// The base class keeps a pointer to this static, and `SLevel` writes the choice through it.
int Levels2_Lumbrix::LevelNo1 = 0;

void Levels2_Lumbrix::start() {
    levellist::wake(*this);
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    // The marks are hidden only when a button opens; with no level completed they stay as they
    // were.
    levellist::openCompleted(LevelButton1, Keys::Prefix::Levels, [this](int) { menu::hideAll(SELECTEDIMG); });
}

void Levels2_Lumbrix::describe(cw::ClassBuilder<Levels2_Lumbrix>& c) {
    levellist::describeList(c);
    c.staticField("LevelNo1", &Levels2_Lumbrix::LevelNo1);
}

CW_REGISTER(Levels2_Lumbrix);
