#include "platform/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace cw {

ControlScheme VehicleSettings::controlScheme = ControlScheme::Buttons;

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
constexpr float kKmh = 3.6f;
constexpr float kStandstill = 0.3f;     // m/s: below this a fresh press changes gear
constexpr float kPressed = 0.1f;        // pedal travel that counts as pressed
constexpr float kGrip = 8.0f;           // 1/s, how fast sideways sliding dies out
constexpr float kMaxCornering = 8.0f;   // m/s², caps the yaw rate at speed

// Matches by serial, which is unique across worlds, so a list that never held the component stays
// as it was.
template <class T>
void dropSerial(std::vector<Ref<T>>& list, const Component& c) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.serial() == c.serial(); });
}


} // namespace

void VehicleController::drive(VehicleMotion& m, float dt) {
    Vec3 fwd = m.rotation * Vec3::forward();
    Vec3 up = m.rotation * Vec3::up();
    Vec3 right = m.rotation * Vec3::right();
    float along = dot(m.velocity, fwd);
    float side = dot(m.velocity, right);
    float vertical = dot(m.velocity, up);

    changeGear(along);
    if (!m.grounded) return;  // no grip in the air

    float push = direction > 0 ? throttleInput : -brakeInput;
    float pedalBrake = direction > 0 ? brakeInput : throttleInput;
    if (!engineRunning) push = 0;
    float mass = std::max(m.mass, 0.001f);
    float radius = std::max(wheelRadius, 0.01f);
    float limit = std::max(0.0f, direction > 0 ? maxspeed : maxReverseSpeed) / kKmh;

    float next = along;
    if (push != 0 && std::fabs(along) < limit) {
        next += push * maxEngineTorque / radius / mass * dt;
        next = std::clamp(next, -std::max(limit, std::fabs(along)), std::max(limit, std::fabs(along)));
    }
    // A coach's brakes stop it in a few lengths whatever its load; the torque only adds.
    float brakeDecel = std::max(brakeTorque / radius / mass, brakeTorque > 0 ? kMinBrake : 0.0f);
    float rolling = push == 0 ? kRolling + kRollingDrag * std::fabs(along) : 0.0f;
    float slow = (pedalBrake * brakeDecel + rolling) * dt;
    next = next > 0 ? std::max(0.0f, next - slow) : std::min(0.0f, next + slow);
    side *= std::max(0.0f, 1.0f - kGrip * dt);
    m.velocity = fwd * next + right * side + up * vertical;

    float lock = std::clamp(steerInput, -1.0f, 1.0f) * steerAngle * kDeg;
    float yawRate = next * std::tan(lock) / std::max(wheelbase, 0.1f);
    float cap = kMaxCornering / std::max(std::fabs(next), 1.0f);
    m.angularVelocity = up * std::clamp(yawRate, -cap, cap);
}

void VehicleController::changeGear(float along) {
    // The pedal that would select the other gear: the brake going forward, the throttle in reverse.
    const bool forward = direction >= 0;
    const float other = forward ? brakeInput : throttleInput;
    const float own = forward ? throttleInput : brakeInput;
    const bool pressed = other > kPressed && own < kPressed;
    const bool still = forward ? along < kStandstill : along > -kStandstill;
    if (!still) {
        gearArmed_ = false;  // a press now brakes; the one that stops the vehicle only holds it
        return;
    }
    if (!pressed) {
        gearArmed_ = true;
        return;
    }
    if (!gearArmed_) return;
    direction = forward ? -1 : 1;
    gearArmed_ = false;
}

namespace {
constexpr float kCameraRadius = 0.3f;  // m: how near a wall the lens may come
constexpr float kLookUp = 1.5f;        // m above the vehicle's origin the wall check starts
constexpr int kMaxLifts = 6;           // m a low wall may lift the lens

// The vehicle's hull in its own frame: its first box collider, else a bus-sized box.
void hullOf(const GameObject& car, Vec3& center, Vec3& half) {
    if (Ref<BoxCollider> box = car.getComponent<BoxCollider>()) {
        center = box->center;
        Vec3 size = box->size;
        half = size * 0.5f;
        return;
    }
    center = {0, 1.5f, 0};
    half = {1.3f, 1.5f, 6};
}

// A lens inside the vehicle's own hull sees only the hull: move it out past the end it is nearer.
Vec3 outOfHull(const GameObject& car, Vec3 world) {
    Vec3 c, h;
    hullOf(car, c, h);
    Vec3 p = car.inverseTransformPoint(world) - c;
    const float pad = 0.6f;
    if (std::fabs(p.x) > h.x + pad || std::fabs(p.y) > h.y + pad || std::fabs(p.z) > h.z + pad) return world;
    p.z = (p.z >= 0 ? 1.0f : -1.0f) * (h.z + pad);
    p.y = std::max(p.y, h.y * 0.3f);
    return car.transformPoint(p + c);
}
// A wall between the lens and the coach: the lens comes in front of it. A wall too low
// for that, which still hides the coach's end nearest the lens, lifts the lens over it.
bool keepInView(const ViewBlocker& blocker, const GameObject& car, Vec3 look, Vec3& eye) {
    float clear = blocker.clearFraction(look, eye, kCameraRadius, car);
    if (clear < 1) {
        eye = look + (eye - look) * std::max(0.0f, clear);
        return true;
    }
    Vec3 c, h;
    hullOf(car, c, h);
    Vec3 local = car.inverseTransformPoint(eye);
    Vec3 end = car.transformPoint({c.x, c.y - h.y * 0.6f, c.z + (local.z >= c.z ? h.z : -h.z)});
    bool lifted = false;
    for (int k = 0; k < kMaxLifts && blocker.clearFraction(end, eye, kCameraRadius, car) < 1; ++k) {
        eye.y += 1;
        lifted = true;
    }
    return lifted;
}
} // namespace

void ChaseCamera::follow(VehicleController* fallback, const ViewBlocker* blocker) {
    VehicleController* car = playerCar ? playerCar.get() : fallback;
    if (!car || !enabled()) return;
    GameObject& self = gameObject();
    const GameObject& target = car->gameObject();
    if (!self.activeInHierarchy()) return;
    float heading = target.eulerAngles().y;
    switch (static_cast<Mode>(cameraMode)) {
    case Mode::TPS: {
        bool behindFlipped = TPSAutoReverse && car->direction < 0;
        float yaw = heading + (behindFlipped ? 180.0f : 0.0f) + (useOrbitInTPSCameraMode ? orbitX_ : 0.0f);
        float pitch = std::fabs(TPSDistance) > 0.1f ? std::atan2(TPSHeight, std::fabs(TPSDistance)) / kDeg : 0.0f;
        if (useOrbitInTPSCameraMode) pitch += orbitY_;
        Vec3 base = target.position();
        Vec3 eye = outOfHull(target, base + Quat::euler(0, yaw, 0) * Vec3{0, TPSHeight, -TPSDistance});
        const Vec3 look = base + Vec3{0, kLookUp, 0};
        bool moved = blocker && keepInView(*blocker, target, look, eye);
        self.setPosition(eye);
        if (moved && (look - eye).length() > 0.5f) {
            self.setRotation(Quat::lookRotation(look - eye));
        } else if (TPSOffset == Vec3{}) {
            self.setRotation(Quat::euler(pitch, yaw, 0));
        } else {
            Vec3 offsetAt = base + Quat::euler(0, heading, 0) * TPSOffset;
            self.setRotation(Quat::lookRotation(offsetAt - eye));
        }
        break;
    }
    case Mode::FPS: {
        // The driver's seat: near the front, to the left, at eye height.
        Vec3 c, h;
        hullOf(target, c, h);
        self.setPosition(target.transformPoint(c + Vec3{-h.x * 0.45f, h.y * 0.35f, h.z * 0.75f}));
        self.setRotation(target.rotation());
        break;
    }
    case Mode::TopDown:
        self.setPosition(target.position() + Vec3{0, std::max(10.0f, 3 * TPSDistance), 0});
        self.setRotation(Quat::euler(90, heading, 0));
        break;
    default: break;
    }
}

// Cameras are asked first, in the order they joined, so switching cameras can switch the driven
// vehicle. Null when neither pass finds one.
VehicleController* VehicleParts::player() const {
    for (const auto& ref : cameras_) {
        ChaseCamera* cam = ref.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (VehicleController* car = cam->playerCar.get(); car && car->gameObject().activeInHierarchy()) return car;
    }
    for (const auto& ref : vehicles_) {
        VehicleController* car = ref.get();
        if (car && car->isActiveAndEnabled() && car->gameObject().underTag("PlayerCar")) return car;
    }
    return nullptr;
}

void VehicleParts::readInput(World& world) {
    VehicleController* car = player();
    if (!car) return;
    if (!car->canControl) {  // a held pedal must not keep driving once control is taken away
        car->throttleInput = car->brakeInput = car->steerInput = 0;
        return;
    }
    // Every control scheme ends in the same three axes; the host fills them.
    const InputService& in = world.services().input;
    car->throttleInput = std::clamp(in.throttle, 0.0f, 1.0f);
    // A negative throttle counts as braking: throttle -0.6 with brake 0.2 gives a throttle of 0
    // and a brake of 0.6.
    car->brakeInput = std::clamp(std::max(in.brake, -in.throttle), 0.0f, 1.0f);
    car->steerInput = std::clamp(in.steer, -1.0f, 1.0f);
}

void VehicleParts::afterStep(const ViewBlocker* blocker) {
    VehicleController* car = player();
    for (const auto& ref : cameras_)
        if (ChaseCamera* cam = ref.get()) cam->follow(car, blocker);
    int gear = car && car->direction < 0 ? -1 : 0;
    for (const auto& ref : gears_)
        if (GearButton* g = ref.get()) g->direction = gear;
}

void VehicleParts::componentAdded(Component& c) {
    if (auto* v = dynamic_cast<VehicleController*>(&c)) vehicles_.emplace_back(v);
    else if (auto* cam = dynamic_cast<ChaseCamera*>(&c)) cameras_.emplace_back(cam);
    else if (auto* g = dynamic_cast<GearButton*>(&c)) gears_.emplace_back(g);
}

// Must run while the component is still alive, since its serial is read from it.
void VehicleParts::componentRemoved(Component& c) {
    dropSerial(vehicles_, c);
    dropSerial(cameras_, c);
    dropSerial(gears_, c);
}

void VehicleParts::clear() {
    vehicles_.clear();
    cameras_.clear();
    gears_.clear();
}

void VehicleController::describe(ClassBuilder<VehicleController>& c) {
    c.field("maxspeed", &VehicleController::maxspeed).field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("maxEngineTorque", &VehicleController::maxEngineTorque)
        .field("brakeTorque", &VehicleController::brakeTorque).field("wheelRadius", &VehicleController::wheelRadius)
        .field("wheelbase", &VehicleController::wheelbase).field("steerAngle", &VehicleController::steerAngle)
        .field("useDamage", &VehicleController::useDamage)
        .field("idleEngineSoundVolume", &VehicleController::idleEngineSoundVolume)
        .field("minEngineSoundPitch", &VehicleController::minEngineSoundPitch)
        .field("engineRunning", &VehicleController::engineRunning).field("canControl", &VehicleController::canControl);
}

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& c) {
    c.field("playerCar", &ChaseCamera::playerCar).field("TPSDistance", &ChaseCamera::TPSDistance)
        .field("TPSHeight", &ChaseCamera::TPSHeight).field("TPSOffset", &ChaseCamera::TPSOffset)
        .field("TPSAutoReverse", &ChaseCamera::TPSAutoReverse)
        .field("useOrbitInTPSCameraMode", &ChaseCamera::useOrbitInTPSCameraMode)
        .field("cameraMode", &ChaseCamera::cameraMode);
}

void GearButton::describe(ClassBuilder<GearButton>& c) { c.field("direction", &GearButton::direction); }

CW_REGISTER(VehicleController);
CW_REGISTER(ChaseCamera);
CW_REGISTER(GearButton);

} // namespace cw
