/*
 * Rotates vectors by quaternions, converts rotations to Euler degrees and back, and blends or
 * compares two rotations. The trigonometry runs in radians, with kDeg converting at the edges.
 * eulerAngles() passes its results through wrapDegrees(), so a tilt of -30 reads 330.
 */
#include "platform/Math.h"

#include <algorithm>
#include <numbers>

namespace cw {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}

float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to exactly 360.0f, which the range excludes;
    // this makes it 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        // With X at 90 degrees up or down, the Y and Z turns share one axis, so Z becomes 0 and Y
        // takes the whole turn.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) / kDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) / kDeg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) / kDeg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) / kDeg;
    }
    auto tidy = [](float a) {
        float r = wrapDegrees(a);
        // Snap values that are 360 by rounding error back to 0.
        return (r > 359.9995f) ? 0.0f : r;
    };
    return {tidy(ex), tidy(ey), tidy(ez)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length() < 1e-6f) return {};
    float yaw = std::atan2(f.x, f.z) / kDeg;
    // A positive X turn points forward downwards, hence the minus: (0, 1, 0) gives pitch -90.
    float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) / kDeg;
    (void)up;
    return euler(pitch, yaw, 0);
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Here sin(th) nears 0 and the division below would break down, so a normalized straight blend
    // stands in.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(Quat a, Quat b) {
    // d is the cosine of half the angle: 0.7071 gives 45, doubled to 90.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) / kDeg;
}

} // namespace cw
