#include "app/KeyboardDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace cw::app {

namespace {
constexpr float kKmh = 3.6f;
constexpr float kStill = 0.3f;       // m/s: stopped, as the speedometer shows it
constexpr float kFaster = 0.4f;      // m/s under the wanted speed: on the throttle
constexpr float kSlower = 1.2f;      // m/s over it: on the brake
constexpr float kSteerSlack = 0.03f; // the wheel this close to where it should be is left alone
constexpr float kEaseOff = 1.5f;     // the wanted speed falls by this much per unit of wheel still to turn...
constexpr float kLeastPace = 0.25f;  // ...down to this share of it
} // namespace

KeyboardDriver::KeyboardDriver(World& world, std::optional<std::uint64_t> seed) : world_(world), planner_(world, seed) {
    planner_.setReaction(kReaction);
}

void KeyboardDriver::set(Key& k, bool want, double now) {
    if (want == k.down) return;
    if (!want) {
        if (now - k.since < kMinHold - 1e-9) return;  // a press lasts its least
        shortest_ = std::min(shortest_, now - k.since);
    } else {
        ++presses_;
    }
    k.down = want;
    k.since = now;
}

float KeyboardDriver::viewDistance() {
    // The chase camera's own camera (on it or under it) shows as far as its far clip; a person
    // sees no farther.
    if (ChaseCamera* cam = playerChaseCamera(world_))
        if (Ref<Camera> c = cam->gameObject().getComponentInChildren<Camera>(true)) return c->farClipPlane;
    return 0;
}

void KeyboardDriver::choosePedals(const Seen& s, double now) {
    // The pedal that drives in the gear shown, and the one that brakes (and changes gear).
    Key& drive = s.reverse ? down_ : up_;
    Key& brake = s.reverse ? up_ : down_;
    bool go = false, stop = false;
    // A wheel still short of the bend: slower, until it is turned in.
    const float behind = std::fabs(s.wish.steer - controls_.steer());
    const float want = s.wish.speed * std::clamp(1 - kEaseOff * behind, kLeastPace, 1.0f);
    if (!s.driving) {
        stop = brake.down;  // nothing to drive: keep what is held until it can be let go
    } else if (want > 0.05f && s.wish.reverse != s.reverse) {
        // The other gear: brake to a stop, let go, press again.
        stop = s.speed > kStill ? true : !brake.down;
    } else if (want <= 0.05f) {
        // Stop and stay: the press that stopped it holds it; a fresh one would change gear.
        stop = s.speed > kStill || brake.down;
    } else if (s.speed < want - kFaster) {
        go = true;
    } else if (s.speed > want + kSlower) {
        stop = true;
    } else {
        go = drive.down && s.speed < want;  // hold on to the wanted speed, else coast
    }
    set(drive, go, now);
    set(brake, stop, now);
}

void KeyboardDriver::chooseSteer(const Seen& s, double now) {
    // Pressed, the wheel turns that way; let go, it comes back: hold a bend by pressing
    // while the wheel is short of it.
    const float want = s.driving ? s.wish.steer : 0.0f;
    const float at = controls_.steer();
    int dir = 0;
    if (std::fabs(want) > kSteerSlack) {
        const int way = want > 0 ? 1 : -1;
        if (at * static_cast<float>(way) < 0) dir = way;                           // over the other side
        else if (std::fabs(at) < std::fabs(want) - kSteerSlack) dir = way;         // short of the bend
        else if (std::fabs(at) < std::fabs(want)) dir = (way > 0 ? right_ : left_).down ? way : 0;
    }
    set(right_, dir > 0, now);
    set(left_, dir < 0, now);
}

void KeyboardDriver::beforeFrame() {
    const double now = world_.time().unscaledTime;
    const float dt = lastFrame_ < 0 ? 0.0f : static_cast<float>(now - lastFrame_);
    lastFrame_ = now;
    planner_.setSight(viewDistance());
    planner_.beforeFrame();  // decides, and clicks the buttons it has seen long enough

    Seen seen;
    seen.at = now;
    seen.wish = planner_.wish();
    VehicleController* car = playerVehicle(world_);
    if (car) {
        // How fast it goes over the ground, as the screen shows it (not a drop onto its wheels).
        Vec3 at = car->gameObject().position();
        at.y = 0;
        seen.speed = havePos_ && dt > 0 ? distance(at, lastPos_) / dt : 0.0f;
        lastPos_ = at;
        havePos_ = true;
        seen.reverse = car->direction < 0;
        seen.driving = car->canControl && car->engineRunning;
    }
    seen_.push_back(seen);
    while (seen_.size() > 1 && seen_[1].at <= now - kReaction + 1e-9) seen_.pop_front();
    const Seen& acted = seen_.front();
    if (acted.at <= now - kReaction + 1e-9) {
        choosePedals(acted, now);
        chooseSteer(acted, now);
    }

    keys_ = DeviceState{};
    keys_.keyUp = up_.down;
    keys_.keyDown = down_.down;
    keys_.keyLeft = left_.down;
    keys_.keyRight = right_.down;
    controls_.update(VehicleSettings::controlScheme, keys_, dt, false, car ? car->speed : 0.0f);
    InputService& in = world_.services().input;
    in.throttle = controls_.throttle();
    in.brake = controls_.brake();
    in.steer = controls_.steer();
}

void KeyboardDriver::release() {
    up_ = down_ = left_ = right_ = Key{};
    keys_ = DeviceState{};
    planner_.release();
}

} // namespace cw::app
