#pragma once
// A splash with a progress bar; it resets the sound and quality settings and loads
// nothing itself.
#include "platform/Components.h"
#include "platform/Script.h"

class Splash : public cw::Script {
public:
    static constexpr float kBarTime = 3;

    cw::Ref<cw::Slider> slider;
    cw::Ref<cw::Text> LoadingText;

    void start() override;
    cw::Routine LoadBar(float maxLoadingTime);

    static void describe(cw::ClassBuilder<Splash>& c);
};
