#pragma once
// Binds two sliders to the volumes of two sound sources, every frame.
#include "platform/Components.h"
#include "platform/Script.h"

class setting : public cw::Script {
public:
    cw::ObjectRef gamesound, clicksound;  // each carries a sound source
    cw::Ref<cw::Slider> volumeslider, musicslider;

    void update() override;

    static void describe(cw::ClassBuilder<setting>& c);
};
