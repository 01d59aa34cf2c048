#include "frontend/Splash.h"
#include "state/LoadingBar.h"

#include <string>

#include "platform/Services.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

void Splash::start() {
    app().sleepTimeout = -1;
    // Sound on and medium quality on a first start; what the player saved in the settings stays.
    if (!PrefStore::HasKey(Keys::SoundSetting)) PrefStore::SetInt(Keys::SoundSetting, 0);
    if (!PrefStore::HasKey(Keys::QualityIndex)) PrefStore::SetInt(Keys::QualityIndex, 1);
    startRoutine(LoadBar(kBarTime), "LoadBar");
}

cw::Routine Splash::LoadBar(float maxLoadingTime) {
    // Hands back the shared routine directly, with no wait of its own.
    return fillLoadingBar(slider, LoadingText, maxLoadingTime);
}

void Splash::describe(cw::ClassBuilder<Splash>& c) {
    c.field("slider", &Splash::slider).field("LoadingText", &Splash::LoadingText)
        .routine("LoadBar", &Splash::LoadBar);
}

CW_REGISTER(Splash);
