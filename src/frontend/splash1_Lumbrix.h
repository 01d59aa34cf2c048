#pragma once
// Scene "Splash1": the second launch splash, in front of the ad splash.
#include "platform/Script.h"

class splash1_Lumbrix : public cw::Script {
public:
    void start() override;
    cw::Routine LoadScene();

    static void describe(cw::ClassBuilder<splash1_Lumbrix>& c);
};
