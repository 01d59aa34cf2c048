/*
 * Adds the curve's value at the elapsed time, multiplied by speed, to the object's yaw on every
 * update.
 */
#include "world/Rotator.h"

#include "platform/GameObject.h"
#include "platform/World.h"

float evaluateCurve(const cw::Array<CurveKey>& curve, float t) {
    const auto& keys = curve.items();
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Keys (0, 0) and (2, 10) at t = 0.5 give 0 + 10 * 0.25 = 2.5.
            return span <= 0 ? b.value : a.value + (b.value - a.value) * ((t - a.time) / span);
        }
    }
    return keys.back().value;
}

void Rotator::update() {
    time += Script::time().deltaTime;
    // The increment is not scaled by frame time: it is degrees per frame. Pitch and roll are reset
    // to 0 below.
    const float yaw = gameObject().eulerAngles().y + evaluateCurve(curve, time) * speed;
    gameObject().setEulerAngles({0, yaw, 0});
}

void Rotator::describe(cw::ClassBuilder<Rotator>& c) {
    c.field("curve", &Rotator::curve).field("speed", &Rotator::speed).field("time", &Rotator::time);
}

CW_REGISTER(Rotator);
