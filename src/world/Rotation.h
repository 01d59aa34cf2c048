#pragma once
// Spins its object about one of its own axes.
#include "platform/Script.h"

class Rotation : public cw::Script {
public:
    bool x = false, y = false, z = false;  // only the first one set counts
    float angle = 0;                       // degrees per second

    void update() override;

    static void describe(cw::ClassBuilder<Rotation>& c);
};
