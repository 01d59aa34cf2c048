#pragma once
// Spins its object about its own Z axis at 100 degrees per second.
#include "platform/Script.h"

class rotationjhula : public cw::Script {
public:
    void update() override;
};
