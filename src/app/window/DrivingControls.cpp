/*
 * Turns one frame of device state into steering, throttle and brake, and works out which car is
 * driven and where its controls sit on screen. `update` first lets pointers take or release
 * controls on `layout_`, then steers by the chosen scheme and reads the pedals last. The three
 * schemes share `keySteer_` and `steerByKeys`, so the arrow keys feel alike in each. The free
 * functions below read the world: they find the player's car and camera, fit the window's controls
 * around the scene's own widgets, and say whether driving controls show at all.
 */
#include "app/window/DrivingControls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "app/window/UiStack.h"

namespace cw {

namespace {

constexpr float kReturnRate = 540;    // wheel degrees per second back to centre when the mouse lets go
constexpr float kSettleRate = 4;      // tilt per second back to level
constexpr float kArrowStick = 0.5f;   // stick travel that presses an arrow
constexpr float kWheelGrip = 1.25f;   // the wheel can be caught a little outside its rim

// Stops exactly on the target: 0.9 toward 1 by 0.3 gives 1. The step must not be negative, or it
// would move away.
float toward(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

// The stick past its dead zone, rescaled so the first movement starts from nothing.
float stickTravel(float x) {
    float a = std::fabs(x);
    if (a < DrivingControls::kStickDeadZone) return 0;
    // With a dead zone of 0.2, for example, a stick at 0.6 gives 0.4 / 0.8 = 0.5, and full travel
    // still gives 1.
    float t = std::min((a - DrivingControls::kStickDeadZone) / (1 - DrivingControls::kStickDeadZone), 1.0f);
    return x < 0 ? -t : t;
}

float pedal(float v) { return std::clamp(v, 0.0f, 1.0f); }



} // namespace

// In full locks per second. At a standstill centre to lock takes `kKeyFullLock` seconds, and at
// `kKeyHalfRate` km/h twice as long. A negative speed counts as 0.
float DrivingControls::keySteerRate(float kmh) {
    return 1 / kKeyFullLock / (1 + std::max(kmh, 0.0f) / kKeyHalfRate);
}

// Moves `keySteer_` within -1..1. Both keys together cancel out and count as letting go, which
// brings full lock back to centre in `kKeyReturn` seconds.
void DrivingControls::steerByKeys(const DeviceState& d, float dt) {
    const int dir = (d.keyRight ? 1 : 0) - (d.keyLeft ? 1 : 0);
    const float back = dt / kKeyReturn;
    if (dir == 0) {
        keySteer_ = toward(keySteer_, 0, back);
        return;
    }
    float step = keySteerRate(speed_) * dt;
    if (keySteer_ * static_cast<float>(dir) < 0) step = std::max(step, back);  // turning back is never slower than letting go
    keySteer_ = std::clamp(keySteer_ + static_cast<float>(dir) * step, -1.0f, 1.0f);
}

// The pedals are tested first, so they win where controls overlap. Arrows can be caught only in
// the Buttons scheme and the wheel only in its own; Tilt leaves just the pedals.
DrivingControls::Held DrivingControls::grab(ControlScheme scheme, float x, float y) const {
    const ControlLayout& l = layout_;
    if (l.gas.contains(x, y)) return Held::Gas;
    if (l.brake.contains(x, y)) return Held::Brake;
    if (scheme == ControlScheme::Buttons) {
        if (l.left.contains(x, y)) return Held::Left;
        if (l.right.contains(x, y)) return Held::Right;
    }
    if (scheme == ControlScheme::Wheel && std::hypot(x - l.wheelX, y - l.wheelY) <= l.wheelRadius * kWheelGrip)
        return Held::Wheel;
    return Held::None;
}

// The first source in use wins: a hand on the wheel, then the stick, then the keys. With none of
// them the wheel springs back by itself.
void DrivingControls::turnWheel(const DeviceState& d, float stick, float dt) {
    if (holding(Held::Wheel)) {
        // The wheel turns by as much as the pointer went round its centre.
        float a = std::atan2(wheelPointerY_ - layout_.wheelY, wheelPointerX_ - layout_.wheelX);
        float turn = a - grabAngle_;
        // The angle jumps between pi and -pi on one side of the wheel. Going from 170 to -170
        // degrees reads as -340, and adding a full turn gives the real 20.
        if (turn > std::numbers::pi_v<float>) turn -= 2 * std::numbers::pi_v<float>;
        if (turn < -std::numbers::pi_v<float>) turn += 2 * std::numbers::pi_v<float>;
        // Measured afresh each frame, so small turns add up past half a circle.
        grabAngle_ = a;
        wheel_ += turn * 180 / std::numbers::pi_v<float>;
        byKeys_ = false;
    } else if (stick != 0) {
        wheel_ = stick * kWheelLock;
        byKeys_ = false;
    } else if (d.keyLeft || d.keyRight || byKeys_) {
        // The keys carry on from wherever the hand or stick left the wheel.
        keySteer_ = std::clamp(wheel_ / kWheelLock, -1.0f, 1.0f);
        steerByKeys(d, dt);
        wheel_ = keySteer_ * kWheelLock;
        // Stays set after the keys are released until the wheel is straight, so the way back runs
        // at the keys' pace and not at `kReturnRate`.
        byKeys_ = d.keyLeft || d.keyRight || wheel_ != 0;
    } else {
        wheel_ = toward(wheel_, 0, kReturnRate * dt);
    }
    // Turning past the lock is not stored up, so turning back takes effect at once.
    wheel_ = std::clamp(wheel_, -kWheelLock, kWheelLock);
    steer_ = wheel_ / kWheelLock;
}

// The same order as `turnWheel` without a pointer: stick, keys, then settling level. `tilt_` is
// already in -1..1, so it needs no scaling to become the steering.
void DrivingControls::lean(const DeviceState& d, float stick, float dt) {
    if (stick != 0) {
        tilt_ = stick;
        byKeys_ = false;
    } else if (d.keyLeft || d.keyRight || byKeys_) {
        keySteer_ = tilt_;
        steerByKeys(d, dt);
        tilt_ = keySteer_;
        byKeys_ = d.keyLeft || d.keyRight || tilt_ != 0;
    } else {
        tilt_ = toward(tilt_, 0, kSettleRate * dt);
    }
    steer_ = tilt_;
}

DrivingControls::Held DrivingControls::heldBy(int id) const {
    for (const Grip& g : grips_)
        if (g.id == id) return g.what;
    return Held::None;
}

bool DrivingControls::holding(Held what) const {
    return std::any_of(grips_.begin(), grips_.end(), [&](const Grip& g) { return g.what == what; });
}

// Keeps `grips_` matching pointers that are down. A control is looked up only at the moment of the
// press, so a finger that slides off its pedal still holds it until lifted.
void DrivingControls::takeHold(ControlScheme scheme, const std::vector<DeviceFinger>& pointers, bool onScreen) {
    auto down = [&](int id) {
        return std::any_of(pointers.begin(), pointers.end(), [&](const DeviceFinger& p) { return p.id == id && p.down; });
    };
    // Controls that are off screen let go of everything, even under a finger still down.
    std::erase_if(grips_, [&](const Grip& g) { return !onScreen || !down(g.id); });
    for (const DeviceFinger& p : pointers) {
        if (!onScreen || !p.pressed) continue;
        // A pointer lifted and pressed again between two frames still has its old grip here; the
        // new press replaces it.
        std::erase_if(grips_, [&](const Grip& g) { return g.id == p.id; });
        Held what = grab(scheme, p.x, p.y);
        // One hand on the wheel: a second finger on it while it is held takes nothing.
        if (what == Held::Wheel && holding(Held::Wheel)) what = Held::None;
        // The turn is counted from where the wheel was caught, so catching it does not move it.
        if (what == Held::Wheel) grabAngle_ = std::atan2(p.y - layout_.wheelY, p.x - layout_.wheelX);
        if (what != Held::None) grips_.push_back({p.id, what});
    }
    // A control held by a pointer belongs to one scheme: a switch lets go of it.
    std::erase_if(grips_, [&](const Grip& g) {
        return (g.what == Held::Wheel && scheme != ControlScheme::Wheel) ||
               ((g.what == Held::Left || g.what == Held::Right) && scheme != ControlScheme::Buttons);
    });
    // `turnWheel` reads this position, so grips must be settled before steering.
    for (const Grip& g : grips_)
        if (g.what == Held::Wheel)
            for (const DeviceFinger& p : pointers)
                if (p.id == g.id) wheelPointerX_ = p.x, wheelPointerY_ = p.y;
}

void DrivingControls::update(ControlScheme scheme, const DeviceState& d, float dt, bool onScreen, float speedKmh) {
    // A negative step would drive the wheel away from centre.
    dt = std::max(dt, 0.0f);
    speed_ = speedKmh;
    std::vector<DeviceFinger> pointers = d.fingers;
    std::erase_if(pointers, [](const DeviceFinger& p) { return p.id == kMouse; });
    // The mouse joins the fingers under its own id, and a finger listed with that id was removed
    // first, so each grip can be traced to one pointer.
    pointers.push_back({kMouse, d.pointerX, d.pointerY, d.pointerDown, d.pointerPressed});
    takeHold(scheme, pointers, onScreen);

    const float stick = stickTravel(d.stickX);
    // Otherwise an angle left from the last time a scheme was used would steer the car on return.
    if (scheme != scheme_) {  // a new scheme starts straight
        scheme_ = scheme;
        wheel_ = tilt_ = keySteer_ = 0;
        byKeys_ = false;
    }
    switch (scheme) {
    case ControlScheme::Wheel:
        turnWheel(d, stick, dt);
        break;
    case ControlScheme::Tilt:
        lean(d, stick, dt);
        break;
    case ControlScheme::Buttons: {
        // The on-screen arrows and the stick press full lock; the keys turn it gradually.
        bool left = holding(Held::Left) || stick <= -kArrowStick;
        bool right = holding(Held::Right) || stick >= kArrowStick;
        // Runs even while an arrow is held, so the key steering keeps returning to centre
        // meanwhile.
        steerByKeys(d, dt);
        // Left and right pressed together cancel, and the keys decide.
        steer_ = left != right ? (right ? 1.0f : -1.0f) : keySteer_;
        break;
    }
    }
    // The strongest source counts and they do not add up: a pad at 0.4 with the key down gives 1.
    throttle_ = std::max({d.keyUp ? 1.0f : 0.0f, holding(Held::Gas) ? 1.0f : 0.0f, pedal(d.padThrottle)});
    brake_ = std::max({d.keyDown ? 1.0f : 0.0f, holding(Held::Brake) ? 1.0f : 0.0f, pedal(d.padBrake)});
}

// The car followed by an active chase camera comes before one found by its tag. A camera whose car
// is missing or inactive is passed over, and the result is null when neither way finds a car.
VehicleController* playerVehicle(World& world) {
    VehicleController* byCamera = nullptr;
    VehicleController* byTag = nullptr;
    world.forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* cam = dynamic_cast<ChaseCamera*>(c.get()); cam && !byCamera && cam->isActiveAndEnabled()) {
                VehicleController* car = cam->playerCar.get();
                if (car && car->gameObject().activeInHierarchy()) byCamera = car;
            } else if (auto* car = dynamic_cast<VehicleController*>(c.get());
                       car && !byTag && car->isActiveAndEnabled() && o.underTag("PlayerCar")) {
                byTag = car;
            }
        }
    });
    return byCamera ? byCamera : byTag;
}

// These names must match the ones `sceneControlLayout` looks for.
bool sceneControlName(const std::string& n) {
    for (const char* c : {"AccelerateButton", "Gas", "BrakeButton", "Brake", "SteerLeftButton", "SteerRightButton",
                          "SteeringWheel", "Steering"})
        if (n == c) return true;
    return false;
}

// Takes the controls the scene has, then places the window's own for the rest. The scene's stay
// where they are; the others start from the layout's defaults and move up past whatever they
// cover. Positions depend on the order of placing.
ControlLayout sceneControlLayout(World& world) {
    ControlLayout l;
    world.forEachObject([&](GameObject& o) {
        const Looks& looks = o.looks();
        if (!looks.hasRect || !o.activeInHierarchy()) return;
        const ControlRect r{looks.rect[0], looks.rect[1], looks.rect[2], looks.rect[3]};
        const std::string& n = o.name();
        // With several active objects for one control, the last one visited counts.
        if (n == "AccelerateButton" || n == "Gas") l.gas = r, l.sceneGas = true;
        else if (n == "BrakeButton" || n == "Brake") l.brake = r, l.sceneBrake = true;
        else if (n == "SteerLeftButton") l.left = r, l.sceneLeft = true;
        else if (n == "SteerRightButton") l.right = r, l.sceneRight = true;
        else if (n == "SteeringWheel" || n == "Steering") {
            l.wheelX = r.x + r.w / 2;
            l.wheelY = r.y + r.h / 2;
            // The largest circle that fits: a 200 by 160 rectangle gives a radius of 80.
            l.wheelRadius = std::min(r.w, r.h) / 2;
            l.sceneWheel = true;
        } else
            return;
    });

    // What the window's own controls must keep clear of: the scene's widgets a press can
    // reach (its own pedals and arrows included: another scheme's control may not sit on them).
    std::vector<ControlRect> taken;
    if (l.sceneGas) taken.push_back(l.gas);
    if (l.sceneBrake) taken.push_back(l.brake);
    if (l.sceneLeft) taken.push_back(l.left);
    if (l.sceneRight) taken.push_back(l.right);
    if (l.sceneWheel) taken.push_back({l.wheelX - l.wheelRadius, l.wheelY - l.wheelRadius, 2 * l.wheelRadius, 2 * l.wheelRadius});
    const UiStack stack = UiStack::of(world);
    for (int i = 0; i < static_cast<int>(stack.layers().size()); ++i) {
        const UiLayer& w = stack.layers()[static_cast<size_t>(i)];
        // A widget counts only if a press at its centre reaches it, so one covered by another
        // layer takes up no room.
        if (w.widget && stack.hitAt(w.rect.x + w.rect.w / 2, w.rect.y + w.rect.h / 2) == i) taken.push_back(w.rect);
    }
    auto clash = [](const ControlRect& a, const ControlRect& b) {
        // Edges that touch or overlap by up to 1 do not count as a clash.
        return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 1 && std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 1;
    };
    constexpr float kGap = 10;
    constexpr float kTiltLabel = 22;
    // Up above whatever it lies on, until it is clear (or would leave the screen).
    auto place = [&](ControlRect& r, bool scenes) {
        if (scenes) return;
        // Getting clear of one rectangle can land on another, so the list is gone through again
        // until nothing moves. A control 120 high over a widget at y 600 goes to 470. Each move is
        // upward and none goes above 0, so this ends.
        for (bool moved = true; moved;) {
            moved = false;
            for (const ControlRect& t : taken)
                if (clash(r, t) && t.y - r.h - kGap >= 0) {
                    r.y = t.y - r.h - kGap;
                    moved = true;
                }
        }
        // What is placed becomes an obstacle for the next control.
        taken.push_back(r);
    };
    // Each control is placed the same way in every scheme, so a player switching finds it
    // where it was; the wheel and the gauge may share the arrows' place, which shows
    // in another scheme.
    place(l.brake, l.sceneBrake);
    place(l.gas, l.sceneGas);
    // Kept from before the arrows are added, so the wheel can be tested against everything but
    // them.
    const auto pedals = taken;
    place(l.left, l.sceneLeft);
    place(l.right, l.sceneRight);
    if (!l.sceneLeft && !l.sceneRight && !l.sceneWheel) {
        // The window's own arrows: the wheel and gauge of the other schemes go on their place.
        l.tilt = {l.left.x, l.left.y + 40, l.right.x + l.right.w - l.left.x, 24};
        // From the left arrow's left edge to the right arrow's right edge: 40 to 340 gives 300, so
        // the wheel is centred at 190 with a radius of at most 150.
        const float span = l.right.x + l.right.w - l.left.x;
        l.wheelX = l.left.x + span / 2;
        l.wheelRadius = std::min(l.wheelRadius, span / 2);
        // The wheel's bottom edge goes no lower than the left arrow's.
        l.wheelY = std::min(l.wheelY, l.left.y + l.left.h - l.wheelRadius);
        taken = pedals;
        ControlRect wheel{l.wheelX - l.wheelRadius, l.wheelY - l.wheelRadius, 2 * l.wheelRadius, 2 * l.wheelRadius};
        place(wheel, false);
        // `place` changes only the height, so x and the radius still hold.
        l.wheelY = wheel.y + l.wheelRadius;
    } else {
        // Here the arrows are still among the obstacles, so a wheel of the window's own moves
        // clear of them.
        ControlRect wheel{l.wheelX - l.wheelRadius, l.wheelY - l.wheelRadius, 2 * l.wheelRadius, 2 * l.wheelRadius};
        place(wheel, l.sceneWheel);
        l.wheelY = wheel.y + l.wheelRadius;
        const ControlRect under = l.sceneWheel ? wheel : l.left;
        // With its label above it.
        ControlRect gauge{under.x, under.y + under.h / 2 - kTiltLabel, std::max(240.0f, under.w), 24 + kTiltLabel};
        place(gauge, false);
        l.tilt = {gauge.x, gauge.y + kTiltLabel, gauge.w, 24};
    }
    return l;
}

// The first active chase camera, whether or not it has a car. Once one is found, the remaining
// objects are skipped.
ChaseCamera* playerChaseCamera(World& world) {
    ChaseCamera* found = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (found) return;
        for (const auto& c : o.components())
            if (auto* cam = dynamic_cast<ChaseCamera*>(c.get()); cam && cam->isActiveAndEnabled()) {
                found = cam;
                return;
            }
    });
    return found;
}

// A time scale of 0 hides the controls, as do a stopped engine, a car that may not be controlled,
// and no car at all.
bool drivingControlsShown(World& world) {
    VehicleController* car = playerVehicle(world);
    return car && car->canControl && car->engineRunning && world.time().timeScale > 0;
}

} // namespace cw
