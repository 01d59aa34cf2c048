#pragma once
// Lights the object's children one at a time, in turn, every 0.35 s.
#include "platform/Script.h"

class arrows : public cw::Script {
public:
    int childCount = 0;  // index of the lit child

    void start() override;
    void onDisable() override;
    cw::Routine Cycle();

    static void describe(cw::ClassBuilder<arrows>& c);
};
