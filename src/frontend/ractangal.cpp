/*
 * Shows the banner on enable and hides it on disable under the same strict test, so exactly 2048
 * MB gets none.
 */
#include "frontend/ractangal.h"

#include "platform/Services.h"
#include "platform/World.h"

void ractangal::onEnable() {
    if (app().systemMemoryMB > 2048) ads().showBanner(cw::BannerPlace::TopLeft, 350);
}

void ractangal::onDisable() {
    if (app().systemMemoryMB > 2048) ads().hideBanner(cw::BannerPlace::TopLeft);
}

CW_REGISTER(ractangal);
