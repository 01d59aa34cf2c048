#pragma once
// A splash that leads to the "profile" screen.
#include "platform/Script.h"

class splash2_Lumbrix : public cw::Script {
public:
    void start() override;
    cw::Routine splash();

    static void describe(cw::ClassBuilder<splash2_Lumbrix>& c);
};
