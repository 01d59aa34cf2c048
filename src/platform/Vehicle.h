#pragma once
// The vehicle package: controller, chase camera, gear button, control scheme.
//
// Each fixed step the physics system gives the player's vehicle the world's driving
// input (VehicleParts::readInput), lets every controller act on its rigid body
// (VehicleController::drive), steps the bodies, then moves the chase cameras and
// the gear buttons (VehicleParts::afterStep).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace cw {

class World;
class GameObject;

// What stands between a camera and the vehicle it shows: the fraction (0..1) of the
// way from `from` to `to` a sphere of `radius` travels before it meets something
// solid that is not part of `ignore`. The physics answers it.
class ViewBlocker {
public:
    virtual ~ViewBlocker() = default;
    virtual float clearFraction(Vec3 from, Vec3 to, float radius, const GameObject& ignore) const = 0;
};

// How player input reaches the controller. Package values: Buttons 0, Tilt 1, Wheel 2.
enum class ControlScheme { Buttons = 0, Tilt = 1, Wheel = 2 };
struct VehicleSettings {
    static ControlScheme controlScheme;
};

// What a controller sees of its rigid body in one fixed step; `drive` changes the velocities.
struct VehicleMotion {
    Vec3 velocity;         // m/s, world
    Vec3 angularVelocity;  // rad/s, world
    Quat rotation;
    float mass = 1;
    bool grounded = false;  // touching a solid below in the last step
};

// An arcade model: the engine pushes along the vehicle's heading
// (maxEngineTorque / wheelRadius newtons at full throttle) up to maxspeed, the brakes
// slow it (brakeTorque / wheelRadius, and never less than kMinBrake at full pedal),
// rolling resistance slows it whenever it is not driven, the tyres hold it against
// sliding sideways, and it turns at a yaw rate proportional to its speed.
// Gears: a pedal held while the vehicle comes to a stop only holds it there; let go
// and pressed again at the standstill, the brake selects reverse (and in reverse the
// throttle selects forward), so stopping and backing up are two presses.
class VehicleController : public ComponentOf<VehicleController> {
public:
    float maxspeed = 120;           // km/h
    float maxReverseSpeed = 30;     // km/h
    float maxEngineTorque = 2000;   // N m
    float brakeTorque = 3000;       // N m
    float wheelRadius = 0.4f;       // m
    float wheelbase = 3;            // m
    float steerAngle = 35;          // degrees at full lock
    bool useDamage = false;
    float idleEngineSoundVolume = 0.3f;
    float minEngineSoundPitch = 0.8f;
    bool engineRunning = false;
    bool canControl = true;
    // Input: throttle and brake 0..1, steer -1..1. The player's vehicle takes the
    // world's driving input each fixed step; other vehicles keep what scripts set.
    float throttleInput = 0, brakeInput = 0, steerInput = 0;
    // Read-outs, updated every physics step.
    float speed = 0;                // km/h, always >= 0
    int direction = 1;              // 1 forward, -1 reverse
    void startEngine() { engineRunning = true; }
    void killEngine() { engineRunning = false; }
    // One fixed step of the model on a dynamic body.
    void drive(VehicleMotion& m, float dt);
    static void describe(ClassBuilder<VehicleController>& c);

    static constexpr float kMinBrake = 4.0f;      // m/s² at full pedal: 40 km/h stops in about 15 m
    static constexpr float kRolling = 0.5f;       // m/s² slowing a vehicle that is not driven...
    static constexpr float kRollingDrag = 0.03f;  // ...and 1/s more of its speed (engine braking)

private:
    void changeGear(float along);
    // The pedal that changes gear was up at the standstill since the vehicle stopped.
    bool gearArmed_ = true;
};

// Follows the vehicle `playerCar` after each physics step. Chase mode (TPS): behind
// the vehicle at TPSDistance (below 0: in front), TPSHeight above it, looking along
// its heading, or at the point TPSOffset (in the vehicle's frame) when one is set;
// with TPSAutoReverse it moves in front while reverse is selected. The orbit
// (degrees, from touch drags in the window build) turns it about the vehicle when
// useOrbitInTPSCameraMode is on. It never sits inside the vehicle's own hull (it
// moves out past its nose or tail), and a wall between it and the vehicle pulls it
// in front of the wall. FPS sits at the driver's seat, looking ahead.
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
    void orbit(float yawDegrees, float pitchDegrees) { orbitX_ += yawDegrees; orbitY_ += pitchDegrees; }
    Vec3 orbitAngles() const { return {orbitY_, orbitX_, 0}; }
    // Places this object for the current mode (Fixed, Cinematic and Wheel leave it alone).
    // Without a `playerCar` it follows `fallback`, the player's vehicle: one camera
    // serves whichever of a scene's vehicles was chosen.
    void follow(VehicleController* fallback = nullptr, const ViewBlocker* blocker = nullptr);
    static void describe(ClassBuilder<ChaseCamera>& c);

private:
    float orbitX_ = 0, orbitY_ = 0;
    int orbitResets_ = 0;
};

// The dashboard's gear button: shows the player's gear.
class GearButton : public ComponentOf<GearButton> {
public:
    int direction = 0;  // 0 forward, -1 while reverse is selected
    static void describe(ClassBuilder<GearButton>& c);
};

// The vehicle parts of one world, tracked as they join and leave it.
class VehicleParts {
public:
    void componentAdded(Component& c);
    void componentRemoved(Component& c);
    void clear();
    // The vehicle the player drives: the target of the first active chase camera,
    // else the controller of an active object tagged "PlayerCar" (or under one).
    VehicleController* player() const;
    // The world's driving input into the player's vehicle, when it can be controlled.
    void readInput(World& world);
    // After the bodies moved: cameras follow (kept in front of walls by `blocker`),
    // gear buttons show the player's gear.
    void afterStep(const ViewBlocker* blocker = nullptr);
    const std::vector<Ref<VehicleController>>& vehicles() const { return vehicles_; }

private:
    std::vector<Ref<VehicleController>> vehicles_;
    std::vector<Ref<ChaseCamera>> cameras_;
    std::vector<Ref<GearButton>> gears_;
};

} // namespace cw
