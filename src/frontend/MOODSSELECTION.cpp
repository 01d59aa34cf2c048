/*
 * Switches from the mode panel to one of three level lists and passes a few button actions on to
 * the platform services. Each mode method shows its own list and hides `MOODE`, leaving the other
 * lists untouched.
 */
#include "frontend/MOODSSELECTION.h"

#include "frontend/Links.h"
#include "platform/World.h"

void MOODSSELECTION::start() { time().timeScale = 1; }

void MOODSSELECTION::single() {
    level->setActive(true);
    MOODE->setActive(false);
}

void MOODSSELECTION::citylevels2() {
    CITYLEVELS->setActive(true);
    MOODE->setActive(false);
}

void MOODSSELECTION::mode3() {
    mazelevel->setActive(true);
    MOODE->setActive(false);
}

// Only takes down the bottom-left banner; no panel changes here.
void MOODSSELECTION::back1() {
    if (ads().ram_ok) ads().hideBanner(cw::BannerPlace::BottomLeftRect);
}

void MOODSSELECTION::add() { app().openUrl(Links::OtherTitleStorePage); }

void MOODSSELECTION::Ad(std::string link) { app().openUrl(link); }

// The event name comes from the caller, so one operation can serve several buttons.
void MOODSSELECTION::EventCall(std::string eventToCall) { analytics().logEvent(eventToCall); }

void MOODSSELECTION::describe(cw::ClassBuilder<MOODSSELECTION>& c) {
    using M = MOODSSELECTION;
    c.field("MOODE", &M::MOODE).field("level", &M::level).field("CITYLEVELS", &M::CITYLEVELS)
        .field("mazelevel", &M::mazelevel)
        .op("single", &M::single).op("citylevels2", &M::citylevels2).op("mode3", &M::mode3)
        .op("back1", &M::back1).op("add", &M::add).op("Ad", &M::Ad).op("EventCall", &M::EventCall);
}

CW_REGISTER(MOODSSELECTION);
