/*
 * Plays a sound, requests ads if allowed, and loads the scene named in `scenename` after 6 s.
 */
#include "frontend/Loading.h"

#include "platform/Services.h"
#include "platform/World.h"

void Loading::start() {
    sound->play();
    // Only the ads depend on this flag; the routine below starts either way, so the screen still
    // moves on.
    if (ads().ram_ok) {
        ads().showBanner(cw::BannerPlace::BottomLeftRect);
        ads().showBanner(cw::BannerPlace::TopLeft);
        ads().showInterstitial();
    }
    startRoutine(LoadScene(), "LoadScene");
}

cw::Routine Loading::LoadScene() {
    co_await cw::waitSeconds(6);
    scenes().load(scenename);
}

void Loading::describe(cw::ClassBuilder<Loading>& c) {
    c.field("sound", &Loading::sound).field("scenename", &Loading::scenename)
        .routine("LoadScene", &Loading::LoadScene);
}

CW_REGISTER(Loading);
