/*
 * Shows the top-left banner while its object is enabled and hides it on disable, on devices
 * reporting more than 2048 MB.
 */
#include "frontend/ractangal_lodind_lev.h"

#include "platform/Services.h"
#include "platform/World.h"

void ractangal_lodind_lev::onEnable() {
    if (app().systemMemoryMB > 2048) ads().showBanner(cw::BannerPlace::TopLeft, 350);
}

void ractangal_lodind_lev::onDisable() {
    if (app().systemMemoryMB > 2048) ads().hideBanner(cw::BannerPlace::TopLeft);
}

CW_REGISTER(ractangal_lodind_lev);
