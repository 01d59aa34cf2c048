/*
 * Swaps the banners on enable only, so switching the object off does not undo it.
 */
#include "frontend/largon.h"

#include "platform/Services.h"
#include "platform/World.h"

void largon::onEnable() {
    if (ads().ram_ok) {
        ads().showBanner(cw::BannerPlace::TopLeft, 350);
        ads().hideBanner(cw::BannerPlace::Top);
    }
}

CW_REGISTER(largon);
