#pragma once
// The vehicle package: controller, chase camera, gear button, control scheme.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace cw {

// How player input reaches the controller. Package values: Buttons 0, Tilt 1, Wheel 2.
enum class ControlScheme { Buttons = 0, Tilt = 1, Wheel = 2 };
struct VehicleSettings {
    static ControlScheme controlScheme;
};

class VehicleController : public ComponentOf<VehicleController> {
public:
    float maxspeed = 120;           // km/h
    float maxEngineTorque = 2000;
    float brakeTorque = 3000;
    float steerAngle = 35;          // degrees at full lock
    bool useDamage = false;
    float idleEngineSoundVolume = 0.3f;
    float minEngineSoundPitch = 0.8f;
    bool engineRunning = false;
    bool canControl = true;
    // Input, -1..1 (throttle and brake 0..1). Set by the host or scripts.
    float throttleInput = 0, brakeInput = 0, steerInput = 0;
    // Read-outs, updated every physics step.
    float speed = 0;                // km/h, always >= 0
    int direction = 1;              // 1 forward, -1 reverse
    void startEngine() { engineRunning = true; }
    void killEngine() { engineRunning = false; }
    static void describe(ClassBuilder<VehicleController>& c);
};

class ChaseCamera : public ComponentOf<ChaseCamera> {
public:
    enum class Mode { TPS = 0, FPS = 1, Wheel = 2, Fixed = 3, Cinematic = 4, TopDown = 5 };
    Ref<VehicleController> playerCar;
    float TPSDistance = 6;
    float TPSHeight = 2;
    Vec3 TPSOffset;
    bool TPSAutoReverse = true;
    bool useOrbitInTPSCameraMode = true;
    int cameraMode = 0;
    void resetOrbit() { orbitX_ = orbitY_ = 0; ++orbitResets_; }
    int orbitResets() const { return orbitResets_; }
    static void describe(ClassBuilder<ChaseCamera>& c);

private:
    float orbitX_ = 0, orbitY_ = 0;
    int orbitResets_ = 0;
};

class GearButton : public ComponentOf<GearButton> {
public:
    int direction = 1;  // non-zero; -1 in reverse
    static void describe(ClassBuilder<GearButton>& c);
};

} // namespace cw
