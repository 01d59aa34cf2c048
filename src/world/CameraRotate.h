#pragma once
// Showcase camera: orbits a point, turned by a one-finger drag, slowly when idle.
#include "platform/Ref.h"
#include "platform/Script.h"

class CameraRotate : public cw::Script {
public:
    float cameraRotateSpeed = 5;
    cw::ObjectRef vehicleRoot;  // point to orbit
    float x = 0;                // degrees turned per frame, kept by the script

    void update() override;

    static void describe(cw::ClassBuilder<CameraRotate>& c);
};
