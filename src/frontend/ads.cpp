#include "frontend/ads.h"

#include "platform/Services.h"
#include "platform/World.h"

// The class name `ads` hides Script::ads() inside the class, hence the qualified calls.
void ads::onEnable() {
    time().timeScale = 1;
    if (Script::ads().ram_ok) {
        Script::ads().hideBanner(cw::BannerPlace::Top);
        Script::ads().showBanner(cw::BannerPlace::TopLeft, 350);
    }
}

void ads::onDisable() {
    if (Script::ads().ram_ok) {
        Script::ads().hideBanner(cw::BannerPlace::TopLeft);
        Script::ads().showBanner(cw::BannerPlace::Top);
    }
}

CW_REGISTER(ads);
