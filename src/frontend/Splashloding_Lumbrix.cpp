#include "frontend/Splashloding_Lumbrix.h"

#include "platform/Services.h"
#include "platform/World.h"
#include "state/SceneId.h"

void Splashloding_Lumbrix::start() {
    app().sleepTimeout = -1;
    if (ads().ram_ok) ads().showInterstitial();
    time().timeScale = 1;
    startRoutine(splash(), "splash");
}

cw::Routine Splashloding_Lumbrix::splash() {
    co_await cw::waitSeconds(5);
    // Not gated: a banner a level left behind goes even when ads are off now.
    ads().hideBanner(cw::BannerPlace::TopLeft);
    scenes().load(SceneId::MainMenu);
}

void Splashloding_Lumbrix::describe(cw::ClassBuilder<Splashloding_Lumbrix>& c) {
    c.routine("splash", &Splashloding_Lumbrix::splash);
}

CW_REGISTER(Splashloding_Lumbrix);
