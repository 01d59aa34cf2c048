#pragma once
// Scene "Splash_LOdings2": the ad splash in front of "MainMenu", on launch and on the
// way home from the route, parking, mode-3 and city levels.
#include "platform/Script.h"

class Splashloding_Lumbrix : public cw::Script {
public:
    void start() override;
    cw::Routine splash();

    static void describe(cw::ClassBuilder<Splashloding_Lumbrix>& c);
};
