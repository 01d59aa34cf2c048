/*
 * Swaps the top-left banner for the top one on disable, if ram_ok is set.
 */
#include "frontend/adss.h"

#include "platform/Services.h"
#include "platform/World.h"

void adss::onDisable() {
    if (ads().ram_ok) {
        ads().hideBanner(cw::BannerPlace::TopLeft);
        ads().showBanner(cw::BannerPlace::Top);
    }
}

CW_REGISTER(adss);
