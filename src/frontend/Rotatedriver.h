#pragma once
// Eases its object's yaw to a target angle, the short way round.
#include "platform/Script.h"

class Rotatedriver : public cw::Script {
public:
    float target = 0;  // yaw, degrees
    float r = 0;       // smoothing velocity kept between frames

    void update() override;
    void chnageangle(float targetangle);

    static void describe(cw::ClassBuilder<Rotatedriver>& c);
};
