#pragma once
// Spins its object about its own Z axis at 360 degrees per second.
#include "platform/Script.h"

class Rttotez : public cw::Script {
public:
    void update() override;
};
