/*
 * Each physics step finds the active coach and either remembers the nearest road point or, once
 * the coach is outside the area, puts it back at the last one remembered. That point, last_, is
 * kept in this object's frame and converted to world space only when used. The frame update does
 * nothing but time the message that a set-back shows.
 */
#include "world/PlayArea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kLift = 0.3f;  // m above the road, so the wheels settle rather than stick
}

// Returns only a vehicle with a Rigidbody, which fixedUpdate relies on when it uses the body
// unchecked.
cw::GameObject* PlayArea::watched() {
    for (int i = 0; i < vehicles.size(); ++i) {
        const cw::ObjectRef& v = vehicles[i];
        cw::GameObject* o = v.get();
        if (!o || !o->activeInHierarchy() || !o->getComponent<cw::Rigidbody>()) continue;
        if (!(watched_ == v)) {
            // A coach seen for the first time is where the level put it: on the road.
            watched_ = v;
            float d = 0;
            last_ = nearestOnRoad(gameObject().inverseTransformPoint(o->position()), d);
        }
        return o;
    }
    // Forgetting the coach makes the next one shown, even the same one, start from a fresh road
    // point.
    watched_ = cw::ObjectRef{};
    return nullptr;
}

// Projects the point onto each stretch of road, ignoring height, and keeps the closest. From (0,
// 0) to (10, 0) in x and z, the point (4, 3) gives t = 0.4, the spot (4, 0), distance 3 and yaw
// 90. With no road the distance stays at its maximum, so fixedUpdate never takes the result as
// being on the road.
PlayArea::OnRoad PlayArea::nearestOnRoad(cw::Vec3 p, float& distance) const {
    OnRoad best;
    distance = std::numeric_limits<float>::max();
    if (road.size() == 0) {
        best.at = center;
        return best;
    }
    if (road.size() == 1) {
        best.at = road[0];
        distance = std::hypot(p.x - best.at.x, p.z - best.at.z);
        return best;
    }
    for (int i = 0; i + 1 < road.size(); ++i) {
        cw::Vec3 a = road[i], b = road[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        float len2 = dx * dx + dz * dz;
        // Two points in the same place would mean dividing by zero and give no direction.
        if (len2 < 1e-6f) continue;
        float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f);
        // Height is interpolated as well, so the spot follows a sloping road.
        cw::Vec3 q = a + (b - a) * t;
        float d = std::hypot(p.x - q.x, p.z - q.z);
        if (d < distance) {
            distance = d;
            best.at = q;
            best.yaw = std::atan2(dx, dz) * kDeg;
        }
    }
    return best;
}

bool PlayArea::contains(cw::Vec3 world) const {
    cw::Vec3 p = gameObject().inverseTransformPoint(world);
    // The edges count as inside: with the default size and centre, x may run from -50 to 50.
    return p.y >= floor && std::fabs(p.x - center.x) <= size.x / 2 && std::fabs(p.z - center.z) <= size.z / 2;
}

void PlayArea::setBack(cw::GameObject& coach) {
    const cw::GameObject& self = gameObject();
    coach.setPosition(self.transformPoint(last_.at + cw::Vec3{0, kLift, 0}));
    coach.setRotation(self.rotation() * cw::Quat::euler(0, last_.yaw, 0));
    if (cw::Ref<cw::Rigidbody> body = coach.getComponent<cw::Rigidbody>()) {
        // Without this the coach would carry its old speed and spin on from the new spot.
        body->velocity = cw::Vec3{};
        body->angularVelocity = cw::Vec3{};
    }
    ++setBacks;
    if (message) {
        message->setActive(true);
        // Another set-back while the message shows restarts its full time.
        messageLeft_ = messageSeconds;
    }
    char line[120];
    std::snprintf(line, sizeof line, "PlayArea: %s set back on the road at (%.1f, %.1f)", coach.name().c_str(),
                  static_cast<double>(last_.at.x), static_cast<double>(last_.at.z));
    print(line);
}

void PlayArea::fixedUpdate() {
    cw::GameObject* coach = watched();
    if (!coach) return;
    cw::Ref<cw::Rigidbody> body = coach->getComponent<cw::Rigidbody>();
    if (body->isKinematic) return;  // held by a stop: where it stands is the level's choice
    // Tested before last_ is updated, so a place outside the area is never remembered.
    if (!contains(coach->position())) {
        setBack(*coach);
        return;
    }
    float d = 0;
    OnRoad here = nearestOnRoad(gameObject().inverseTransformPoint(coach->position()), d);
    // With the default width of 12, a coach 5 m from the centre line updates the point; at 7 m it
    // may drive on, but the earlier point stays.
    if (d <= roadWidth / 2) last_ = here;
}

void PlayArea::update() {
    // Once the time has run out this returns early, so the message is switched off once rather
    // than every frame.
    if (messageLeft_ <= 0) return;
    messageLeft_ -= time().deltaTime;
    if (messageLeft_ <= 0 && message) message->setActive(false);
}

void PlayArea::describe(cw::ClassBuilder<PlayArea>& c) {
    c.field("vehicles", &PlayArea::vehicles)
        .field("center", &PlayArea::center)
        .field("size", &PlayArea::size)
        .field("floor", &PlayArea::floor)
        .field("road", &PlayArea::road)
        .field("roadWidth", &PlayArea::roadWidth)
        .field("message", &PlayArea::message)
        .field("messageSeconds", &PlayArea::messageSeconds)
        .field("setBacks", &PlayArea::setBacks);
}

CW_REGISTER(PlayArea);
