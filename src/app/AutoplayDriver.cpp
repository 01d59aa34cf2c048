/*
 * Plays a scene by itself: it finds an AutoRoute, presses the route's buttons and drives the shown
 * vehicle along its points, writing throttle, brake and steer to the input service. beforeFrame
 * runs the whole chain and has to be called before each world step. drive() works leg by leg:
 * legEnd() finds the next halt or change of direction, the vehicle steers and brakes towards it,
 * and a halt goes through the phases Drive, Settle, Wait and Done. Positions are flattened to the
 * ground, and speeds are in m/s inside, in km/h on the route and the vehicle.
 */
#include "app/AutoplayDriver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace cw::app {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
// Divides km/h into m/s: 36 km/h is 10 m/s.
constexpr float kKmh = 3.6f;
constexpr float kDecel = 2.0f;     // m/s², planned braking: well inside what the brakes give
constexpr float kLateral = 2.5f;   // m/s², planned cornering
constexpr float kArrive = 0.7f;    // m: a halt this close is reached
constexpr float kPass = 1.5f;      // m: a point this close is passed
constexpr float kCreep = 0.8f;     // m/s: the least speed on the way into a halt
constexpr float kRest = 0.5f;      // m/s: below this only a light brake, so no gear changes

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
// Zero along +z and growing towards +x, so (1, 0, 0) gives 90 degrees, in radians.
float yawOf(Vec3 v) { return std::atan2(v.x, v.z); }
// Brings an angle into -pi to pi, so differences take the short way round: 350 degrees becomes
// -10.
float wrap(float a) {
    while (a > std::numbers::pi_v<float>) a -= 2 * std::numbers::pi_v<float>;
    while (a < -std::numbers::pi_v<float>) a += 2 * std::numbers::pi_v<float>;
    return a;
}
// A reference with no object behind it counts as hidden, which lets stops and outcomes ask about
// objects that may be gone.
bool shown(const ObjectRef& o) {
    const GameObject* g = o.get();
    return g && g->activeInHierarchy();
}
} // namespace

// Without a seed there is no jitter, and each draw from random_ is skipped, so delays are fixed
// and the line is exact.
AutoplayDriver::AutoplayDriver(World& world, std::optional<std::uint64_t> seed)
    : world_(world), jitter_(seed.has_value()), random_(seed.value_or(0)) {}

void AutoplayDriver::note(const std::string& line) const {
    if (notes_) notes_("autoplay: " + line);
}

void AutoplayDriver::release() {
    InputService& in = world_.services().input;
    in.throttle = in.brake = in.steer = 0;
    throttle_ = brake_ = steer_ = 0;
}

void AutoplayDriver::beforeFrame() {
    double now = world_.time().unscaledTime;
    if (!route_) findRoute(now);
    if (!route_) {
        release();
        return;
    }
    pressButtons(now);
    drive(now);
    InputService& in = world_.services().input;
    in.throttle = throttle_;
    in.brake = brake_;
    in.steer = steer_;
}

// Enough halts win over everything else; after that a shown failure object beats a shown
// completion object. Both lists are the driver's own copies, so they can still be asked when
// route_ is empty.
AutoOutcome AutoplayDriver::outcome() {
    if (route_ && route_->cycles > 0 && halts_ >= route_->cycles) return AutoOutcome::Completed;
    for (const ObjectRef& o : failed_)
        if (shown(o)) return AutoOutcome::Failed;
    for (const ObjectRef& o : completed_)
        if (shown(o)) return AutoOutcome::Completed;
    return AutoOutcome::Playing;
}

void AutoplayDriver::findRoute(double now) {
    // Walking every object is costly, so the search runs at most four times a second of unscaled
    // time.
    if (now - lookedAt_ < 0.25) return;
    lookedAt_ = now;
    AutoRoute* found = nullptr;
    world_.forEachObject([&](GameObject& o) {
        if (found || !o.activeInHierarchy()) return;
        if (Ref<AutoRoute> r = o.getComponent<AutoRoute>(); r && (mode_.empty() || r->mode == mode_)) found = r.get();
    });
    if (found) takeRoute(*found);
}

// Points are turned into world space once, so moving the route object later does not move the
// path. stops_ and buttons_ run parallel to the route's lists by index, and havePos_ is cleared so
// the first speed is not measured from an old position.
void AutoplayDriver::takeRoute(AutoRoute& route) {
    route_ = Ref<AutoRoute>(&route);
    const GameObject& frame = route.gameObject();
    points_.clear();
    speeds_.clear();
    for (const AutoPoint& p : route.points) {
        points_.push_back(frame.transformPoint(p.position));
        speeds_.push_back(p.speed);
    }
    n_ = static_cast<int>(points_.size());
    loop_ = route.loop;
    stops_.assign(static_cast<size_t>(route.stops.size()), StopState{});
    buttons_.assign(static_cast<size_t>(route.buttons.size()), ButtonState{});
    completed_ = route.completed;
    failed_ = route.failed;
    seg_ = 0;
    halts_ = 0;
    havePos_ = false;
    double now = world_.time().unscaledTime;
    std::uniform_real_distribution<float> u(0, 1);
    startAt_ = now + (jitter_ ? 2.0 * u(random_) : 0.0);
    // Shifts the driven line sideways by up to 0.25 m: a draw of 0.9 gives 0.2 m.
    offset_ = jitter_ ? (u(random_) - 0.5f) * 0.5f : 0.0f;
    note("route " + frame.path() + ": " + std::to_string(n_) + " points, " + std::to_string(route.stops.size()) +
         " stops");
}

// Asked anew each frame, so the driver follows when the route's shown vehicle changes.
VehicleController* AutoplayDriver::vehicle() {
    for (const ObjectRef& o : route_->vehicles)
        if (shown(o))
            if (Ref<VehicleController> car = o->getComponent<VehicleController>()) return car.get();
    return nullptr;
}

void AutoplayDriver::pressButtons(double now) {
    std::uniform_real_distribution<double> u(0.15, 0.7);
    for (int i = 0; i < route_->buttons.size(); ++i) {
        ButtonState& s = buttons_[static_cast<size_t>(i)];
        const ObjectRef& o = route_->buttons[i];
        Ref<Button> b = shown(o) ? o->getComponent<Button>() : Ref<Button>{};
        // Hiding or disabling a button drops a press that was due and arms it again for the next
        // time it shows.
        if (!b || !b->enabled() || !b->interactable) {
            s.seen = -1;
            s.armed = true;
            continue;
        }
        // Pressed once each time it shows, as a player would.
        if (!s.armed) continue;
        // `seen` holds the time the press is due, not the time the button appeared; a negative
        // value means none is planned.
        if (s.seen < 0) s.seen = now + reaction_ + (jitter_ ? u(random_) : 0.2);
        if (now < s.seen) continue;
        note("press " + o->path());
        s.armed = false;
        s.seen = -1;
        b->click();
        if (!route_) return;  // the press ended the scene
    }
}

// With 10 points, index 12 is point 2 on a loop and the last point, 9, on an open route. Needs at
// least one point.
Vec3 AutoplayDriver::point(int i) const { return points_[static_cast<size_t>(loop_ ? i % n_ : std::min(i, n_ - 1))]; }

float AutoplayDriver::speedOf(int i) const {
    return speeds_[static_cast<size_t>(loop_ ? i % n_ : std::min(i, n_ - 1))];
}

// The first matching stop in list order wins, so several stops on one point are served one after
// another. `which` is written only when a stop is returned.
const AutoStop* AutoplayDriver::pendingStop(int at, int& which) const {
    int p = loop_ ? at % n_ : at;
    for (int k = 0; k < route_->stops.size(); ++k) {
        const AutoStop& s = route_->stops[k];
        const StopState& st = stops_[static_cast<size_t>(k)];
        if (s.point != p || st.phase == Phase::Done) continue;
        // Once the halt is under way it is seen through, even if its volume goes.
        if (st.phase != Phase::Drive || applies(s)) {
            which = k;
            return &s;
        }
    }
    return nullptr;
}

// A name takes precedence over the volume, and a stop with neither always applies.
bool AutoplayDriver::applies(const AutoStop& s) const {
    if (!s.named.empty()) {
        ObjectRef o = world_.find(s.named);
        return o && o->activeInHierarchy();
    }
    return !s.volume || shown(s.volume);
}

bool AutoplayDriver::haltAt(int at) const {
    int which = 0;
    return pendingStop(at, which) != nullptr;
}

// A point's speed belongs to the segment that arrives at it, and a negative one means reversing.
// With speeds 20, 20, -5 the leg ends at point 1, where the vehicle must stop to change direction.
// On a loop the result may pass n_; point() and speedOf() wrap it.
int AutoplayDriver::legEnd() const {
    int last = loop_ ? seg_ + n_ : n_ - 1;
    for (int k = seg_ + 1; k < last; ++k) {
        if (haltAt(k)) return k;
        if ((speedOf(k) < 0) != (speedOf(k + 1) < 0)) return k;
    }
    return last;
}

// For "seconds" the number is the wait itself; for the other kinds it is a time limit, and 0 means
// no limit. "cycle" needs the object hidden at some time during the wait and then shown.
bool AutoplayDriver::stopDone(const AutoStop& stop, StopState& st, double now) {
    double waited = now - st.since;
    if (stop.until == "seconds") return waited >= stop.seconds;
    bool on = shown(stop.what);
    bool done = false;
    if (stop.until == "shown") done = on;
    else if (stop.until == "hidden") done = !on;
    else if (stop.until == "cycle") {
        if (!on) st.sawHidden = true;
        done = st.sawHidden && on;
    }
    if (!done && stop.seconds > 0 && waited >= stop.seconds) {
        note("gave up waiting at point " + std::to_string(stop.point) + " after " + std::to_string(stop.seconds) + " s");
        return true;
    }
    return done;
}

// In reverse the pedals swap roles: the brake drives backwards and the throttle slows. A target
// near zero never asks for a gear change.
void AutoplayDriver::pedals(float target, float signedSpeed, bool reverse, VehicleController& car) {
    wish_.speed = target;
    wish_.reverse = reverse;
    float v = std::fabs(signedSpeed);
    bool inReverse = car.direction < 0;
    float push = 0, brk = 0;
    if (target > 0.05f && reverse != inReverse) {
        // The wrong gear: slow down, and at a standstill the pedal selects the other one.
        throttle_ = reverse ? 0.0f : 1.0f;
        brake_ = reverse ? 1.0f : 0.0f;
        return;
    }
    float err = target - v;
    // With target 5 and speed 4.5 the push is 0.15 + 0.3 = 0.45; at 1 m/s too fast the brake is
    // 0.6. Up to 0.3 m/s too fast the vehicle just coasts, so the pedals do not flutter around the
    // target.
    if (target <= 0.05f && v < kRest) brk = v > 0.05f ? 0.09f : 0.0f;
    else if (err > 0) push = std::clamp(0.15f + 0.6f * err, 0.0f, 1.0f);
    else if (err < -0.3f) brk = v < kRest ? 0.09f : std::clamp(0.2f - 0.4f * err, 0.1f, 1.0f);
    throttle_ = inReverse ? brk : push;
    brake_ = inReverse ? push : brk;
}

void AutoplayDriver::drive(double now) {
    throttle_ = brake_ = 0;
    wish_.speed = 0;
    wish_.steer = 0;
    VehicleController* car = vehicle();
    if (!car || n_ < 2) return;
    const GameObject& body = car->gameObject();
    Vec3 pos = flat(body.position());
    Vec3 fwd = flat(body.rotation() * Vec3::forward()).normalized();
    float dt = world_.time().deltaTime;
    // Only the sign of this is used further on, to tell rolling backwards from forwards; the size
    // comes from the vehicle. While time stands still the last value is kept.
    if (havePos_ && dt > 0) signedSpeed_ = dot(pos - lastPos_, fwd) / dt;
    lastPos_ = pos;
    havePos_ = true;
    float v = car->speed / kKmh;
    float signedSpeed = signedSpeed_ < 0 ? -v : v;
    if (now < startAt_) return;

    int end = legEnd();
    // Sets t to how far p lies along segment i, 0 at its start and 1 at its end: 4 m along a 10 m
    // segment gives 0.4. The small floor keeps two coinciding points from dividing by zero.
    auto along = [&](int i, Vec3 p, float& t) {
        Vec3 a = flat(point(i)), b = flat(point(i + 1));
        Vec3 d = b - a;
        float len2 = std::max(dot(d, d), 1e-6f);
        t = dot(p - a, d) / len2;
        return std::sqrt(len2);
    };
    float t = 0;
    // A point is passed when the vehicle is level with it or within kPass. The loop stops at the
    // leg's last segment, so its end is left to the halt code below.
    while (seg_ + 1 < end) {
        along(seg_, pos, t);
        if (t < 1 && distance(pos, flat(point(seg_ + 1))) > kPass) break;
        ++seg_;
        // On a loop the halts left behind come round again.
        if (loop_)
            for (int k = 0; k < route_->stops.size(); ++k)
                if (route_->stops[k].point == (seg_ - 1) % n_) stops_[static_cast<size_t>(k)] = StopState{};
    }
    float len = along(seg_, pos, t);
    // Metres left to the leg's end along the path: at 0.4 of a 10 m segment with 5 m more to come,
    // 11.
    float rem = (1 - std::clamp(t, 0.0f, 1.0f)) * len;
    for (int k = seg_ + 1; k < end; ++k) rem += distance(flat(point(k)), flat(point(k + 1)));
    bool reverse = speedOf(seg_ + 1) < 0;
    bool final = !loop_ && end == n_ - 1;

    int which = 0;
    const AutoStop* halt = pendingStop(end, which);
    // A negative reach asks for the default; 0 is taken as given.
    float arrive = halt && halt->reach >= 0 ? halt->reach : kArrive;
    // A halt that waits for something to go and come back is reached once it has gone:
    // the bay has taken hold of the vehicle short of its point.
    bool cued = false;
    if (halt && halt->until == "cycle" && stops_[static_cast<size_t>(which)].phase == Phase::Drive) {
        StopState& st = stops_[static_cast<size_t>(which)];
        bool on = shown(halt->what);
        cued = st.sawShown && !on;
        st.sawShown = st.sawShown || on;
    }
    bool underWay = halt && stops_[static_cast<size_t>(which)].phase != Phase::Drive;
    if (!cued && !underWay && seg_ + 1 != end) halt = nullptr;
    // t >= 1 counts overshooting the end as arriving, so a vehicle that misses the arrival radius
    // still halts.
    if (cued || underWay || (seg_ + 1 == end && (rem < arrive || t >= 1))) {
        if (const AutoStop* stop = halt) {
            StopState& st = stops_[static_cast<size_t>(which)];
            if (st.phase == Phase::Drive) {
                st.phase = Phase::Settle;
                st.sawHidden = false;
            }
            pedals(0, signedSpeed, reverse, *car);
            // The wait is timed from when the vehicle has slowed enough, not from when it began to
            // brake.
            if (st.phase == Phase::Settle && car->speed < stop->slow) {
                st.phase = Phase::Wait;
                st.since = now;
                float yaw = std::atan2(fwd.x, fwd.z) / kDeg;
                float want = route_->gameObject().eulerAngles().y + stop->heading;
                // Wrapped so that 350 against 10 degrees is 20 off, not 340. The result is only
                // noted; a crooked halt still counts.
                float off = std::fabs(wrap((yaw - want) * kDeg)) / kDeg;
                note("halt at point " + std::to_string(stop->point) + ", heading off by " +
                     std::to_string(static_cast<int>(std::lround(off))) + " degrees" +
                     (off > stop->tolerance ? " (too far)" : ""));
            }
            if (st.phase == Phase::Wait && stopDone(*stop, st, now)) {
                st.phase = Phase::Done;
                ++halts_;
                std::uniform_real_distribution<double> u(0.15, 0.7);
                leaveAt_ = now + (jitter_ ? u(random_) : 0.2);
                note("halt at point " + std::to_string(stop->point) + " done");
            }
            return;
        }
        // No stop is pending here, so this is a change of direction or the route's end. Once
        // nearly still, seg_ moves on and the next frame plans a leg with the other gear; at the
        // end of an open route the vehicle stays braked.
        if (now < leaveAt_ || final || v > 0.3f) {
            pedals(0, signedSpeed, reverse, *car);
            return;
        }
        seg_ = end;
        return;
    }

    // Pure pursuit: aim at the point `look` metres on along the leg; past its end,
    // on along its last segment, so the vehicle comes in straight.
    float look = std::clamp(4.0f + 0.8f * v, 5.0f, 14.0f);
    // At 5 m/s the point lies 4 + 4 = 8 m ahead; a longer look at speed keeps the steering calm.
    Vec3 aim;
    {
        Vec3 a = flat(point(seg_)), b = flat(point(seg_ + 1));
        Vec3 at = lerp(a, b, std::clamp(t, 0.0f, 1.0f));
        float left = look;
        int i = seg_;
        for (;;) {
            Vec3 to = flat(point(i + 1));
            float d = distance(at, to);
            if (d >= left || i + 1 >= end) {
                Vec3 dir = (flat(point(i + 1)) - flat(point(i))).normalized();
                aim = d >= left ? at + (to - at).normalized() * left : to + dir * (left - d);
                Vec3 side{dir.z, 0, -dir.x};
                aim = aim - side * offset_;
                break;
            }
            left -= d;
            at = to;
            ++i;
        }
    }
    Vec3 heading = reverse ? -fwd : fwd;
    Vec3 toAim = aim - pos;
    float alpha = wrap(yawOf(toAim) - yawOf(heading));
    // The floor of 1 m keeps a very near aim point from demanding an extreme curve.
    float reach = std::max(toAim.length(), 1.0f);
    float kappa = 2 * std::sin(alpha) / reach;
    // An aim 30 degrees off and 8 m away gives a curvature of 0.125, a circle of 8 m radius. With
    // a wheelbase of 6 m that needs about 37 degrees of lock, or 0.82 of a 45 degree maximum.
    float lock = std::atan(kappa * car->wheelbase);
    float steer = lock / std::max(car->steerAngle * kDeg, 0.01f);
    if (jitter_) {
        std::normal_distribution<float> shake(0, 0.05f);
        // Carrying over 0.8 of the last value makes the noise wander instead of jumping each
        // frame.
        steerNoise_ = 0.8f * steerNoise_ + shake(random_);
        steer += steerNoise_;
    }
    // Going backwards, the same lock turns the vehicle the other way, hence the flipped sign.
    steer_ = std::clamp(reverse ? -steer : steer, -1.0f, 1.0f);
    wish_.steer = steer_;

    // Speed: the leg's target, what the bends allow, and what still stops in time.
    float target = std::fabs(speedOf(seg_ + 1)) / kKmh;
    // From v² times curvature = kLateral: a curvature of 0.1 allows 5 m/s.
    target = std::min(target, std::sqrt(kLateral / std::max(std::fabs(kappa), 1e-4f)));
    float ahead = (1 - std::clamp(t, 0.0f, 1.0f)) * len;
    for (int k = seg_ + 1; k < end; ++k) {
        float next = std::fabs(speedOf(k + 1)) / kKmh;
        // The fastest speed that can still brake to the later segment's: 5 m/s wanted 6 m ahead
        // allows sqrt(25 + 24) = 7 now.
        target = std::min(target, std::sqrt(next * next + 2 * kDecel * ahead));
        ahead += distance(flat(point(k)), flat(point(k + 1)));
    }
    float endSpeed = 0;
    if (!final && !haltAt(end) && (speedOf(end) < 0) == (speedOf(end + 1) < 0)) endSpeed = std::fabs(speedOf(end + 1)) / kKmh;
    // A late player brakes as if the halt were nearer by what it covers before it reacts.
    float room = std::max(0.0f, rem - 0.4f - v * static_cast<float>(reaction_));
    // With rem 10 m, v 5 m/s and a reaction of 0.2 s, room is 8.6 m and the limit about 5.9 m/s.
    float stopIn = std::sqrt(endSpeed * endSpeed + 2 * kDecel * room);
    if (sight_ > 0 && distance(pos, flat(point(end))) > sight_) stopIn = target;  // not in view yet
    // The creep speed keeps the vehicle moving when room has shrunk to 0 short of the arrival
    // radius; without it the vehicle could stand there for good.
    target = std::min(target, std::max(stopIn, rem > kArrive ? kCreep : 0.0f));
    pedals(target, signedSpeed, reverse, *car);
}

} // namespace cw::app
