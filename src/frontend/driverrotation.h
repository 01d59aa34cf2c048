#pragma once
// Turntable buttons: each call turns the model once about its own up axis.
#include "platform/Ref.h"
#include "platform/Script.h"

class driverrotation : public cw::Script {
public:
    cw::ObjectRef objectToRotate;
    float rotationSpeed = 10;  // degrees per second

    void Rotate();
    void rotateR();

    static void describe(cw::ClassBuilder<driverrotation>& c);
};
