/*
 * Each frame, update turns the target into the nearest equivalent angle and feeds it to
 * smoothDamp, which moves the yaw part of the way and keeps its speed in r for the next frame.
 */
#include "frontend/Rotatedriver.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace {
// Critically damped spring towards `to`, no speed limit; `velocity` carries over.
float smoothDamp(float from, float to, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * dt;
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = from - to;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = to + (change + temp) * decay;
    if ((to - from > 0) == (out > to)) {  // never past the goal
        out = to;
        // With a zero frame time there is nothing to divide by, so the speed becomes 0.
        velocity = dt > 0 ? (out - to) / dt : 0;
    }
    return out;
}
} // namespace

void Rotatedriver::update() {
    const float a = gameObject().eulerAngles().y;
    float diff = target - a;
    // Wraps the difference into 0 to 360, then the next line brings it to at most 180 either way:
    // from 350 to 10, -340 becomes 20; from 10 to 350, 340 becomes -20.
    diff -= std::floor(diff / 360.0f) * 360.0f;
    if (diff > 180.0f) diff -= 360.0f;
    const float yaw = smoothDamp(a, a + diff, r, 2.0f, time().deltaTime);
    // Pitch and roll are set to 0 every frame.
    gameObject().setEulerAngles({0, yaw, 0});
}

void Rotatedriver::chnageangle(float targetangle) { target = targetangle; }

void Rotatedriver::describe(cw::ClassBuilder<Rotatedriver>& c) {
    c.field("target", &Rotatedriver::target).field("r", &Rotatedriver::r).op("chnageangle", &Rotatedriver::chnageangle);
}

CW_REGISTER(Rotatedriver);
