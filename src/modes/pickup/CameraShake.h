#pragma once
// Shakes the camera it sits on while shakeDuration counts down; the bomb enables it.
#include "platform/Math.h"
#include "platform/Reflection.h"
#include "platform/Script.h"

class CameraShake : public cw::Script {
public:
    cw::ObjectRef camTransform;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    cw::Vec3 originalPos;

    void awake() override;
    void onEnable() override;
    void update() override;

    static void describe(cw::ClassBuilder<CameraShake>& c);
};
