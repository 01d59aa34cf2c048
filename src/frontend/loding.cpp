/*
 * Covers the menu for 8 seconds with a panel and sound; the routine then swaps the panels, enables
 * the menu script and pauses the sound.
 */
#include "frontend/loding.h"

#include "frontend/MainMenuScript_Quorvel.h"
#include "platform/World.h"

void loding::start() {
    sound->play();
    time().timeScale = 1;
    startRoutine(Dlay(), "Dlay");
}

cw::Routine loding::Dlay() {
    co_await cw::waitSeconds(8);
    lodingpnl->setActive(false);
    mainmanu->setActive(true);
    // mainsp must carry this component, since the result is used directly.
    mainsp->getComponent<MainMenuScript_Quorvel>()->setEnabled(true);
    sound->pause();
}

void loding::describe(cw::ClassBuilder<loding>& c) {
    c.field("lodingpnl", &loding::lodingpnl).field("mainmanu", &loding::mainmanu)
        .field("mainsp", &loding::mainsp).field("sound", &loding::sound)
        .routine("Dlay", &loding::Dlay);
}

CW_REGISTER(loding);
