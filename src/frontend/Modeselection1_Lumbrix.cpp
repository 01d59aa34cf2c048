/*
 * Shows the player's badge and cash next to the mode choices, and swaps to a level list when one
 * is picked. Cash is read once in start, while flag, avatar and name are read again every frame.
 * Each mode method hides MSP, shows its own list and then logs an event, and LevelVBack returns to
 * vehicle selection.
 */
#include "frontend/Modeselection1_Lumbrix.h"

#include <exception>

#include "frontend/MenuWidgets.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

void Modeselection1_Lumbrix::start() {
    app().sleepTimeout = -1;
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    // Runs beside the screen, so the buttons do not wait for the intro to end.
    startRoutine(sliderr(), "sliderr");
}

void Modeselection1_Lumbrix::update() {
    // The chosen flag is shown without hiding the others.
    Flag_pic[PrefStore::GetInt(Keys::flag)]->setActive(true);
    // The stored index must exist in Profile_Pic, since showOnly does not check it.
    menu::showOnly(Profile_Pic, PrefStore::GetInt(Keys::PIC));
    user_name->text = PrefStore::GetString(Keys::Name);
}

// Driving and Parking share the level area: LSP and LSPP are set to opposite states, so a list
// left open from an earlier choice cannot cover the new one.
void Modeselection1_Lumbrix::Driving() {
    MSP->setActive(false);
    LSP->setActive(true);
    LSPP->setActive(false);
    LSS->setActive(true);
    analytics().logEvent("Mode 1");
}

void Modeselection1_Lumbrix::Parking() {
    MSP->setActive(false);
    LSP->setActive(false);
    LSPP->setActive(true);
    parkingscript->setActive(true);
    analytics().logEvent("Mode 2");
}

// Turns LSPP off as well, in case the parking list was still active from an earlier visit.
void Modeselection1_Lumbrix::mode3_off_road() {
    MSP->setActive(false);
    mode3_level_selection->setActive(true);
    LSPP->setActive(false);
    analytics().logEvent("Mode 1");
}

void Modeselection1_Lumbrix::mode4_city() {
    MSP->setActive(false);
    level_selection_mode4->setActive(true);
    LSPP->setActive(false);
    analytics().logEvent("Mode 1");
}

void Modeselection1_Lumbrix::LevelVBack() {
    vehical_selection_pnl->setActive(true);
    modeselection_pnl->setActive(false);
}

void Modeselection1_Lumbrix::EventCall(std::string eventToCall) {
    // An analytics failure derived from std::exception is printed and dropped, so it does not
    // reach the button that made the call. Other exception types still pass through.
    try {
        analytics().logEvent(eventToCall);
    } catch (const std::exception& e) {
        print(e.what());
    }
}

cw::Routine Modeselection1_Lumbrix::sliderr() {
    // The animator is switched off after 2.2 seconds and from then on no longer drives the object.
    // The slider object must carry an Animator, because the lookup result is used unchecked.
    co_await cw::waitSeconds(2.2);
    slider->getComponent<cw::Animator>()->setEnabled(false);
}

void Modeselection1_Lumbrix::describe(cw::ClassBuilder<Modeselection1_Lumbrix>& c) {
    using M = Modeselection1_Lumbrix;
    c.field("MSP", &M::MSP).field("LSP", &M::LSP).field("LSS", &M::LSS).field("LSPP", &M::LSPP)
        .field("parkingscript", &M::parkingscript).field("mode3_level_selection", &M::mode3_level_selection)
        .field("level_selection_mode4", &M::level_selection_mode4)
        .field("vehical_selection_pnl", &M::vehical_selection_pnl).field("modeselection_pnl", &M::modeselection_pnl)
        .field("slider", &M::slider).field("Profile_Pic", &M::Profile_Pic).field("Flag_pic", &M::Flag_pic)
        .field("EarningTxt", &M::EarningTxt).field("user_name", &M::user_name)
        .op("Driving", &M::Driving).op("Parking", &M::Parking).op("mode3_off_road", &M::mode3_off_road)
        .op("mode4_city", &M::mode4_city).op("LevelVBack", &M::LevelVBack).op("EventCall", &M::EventCall)
        .routine("sliderr", &M::sliderr);
}

CW_REGISTER(Modeselection1_Lumbrix);
