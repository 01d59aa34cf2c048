#pragma once
// Small vector and rotation types. Rotations follow the game's convention:
// Euler angles in degrees, applied Z, then X, then Y (yaw last).
#include <cmath>
#include <numbers>

namespace cw {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const { float l = length(); return l > 1e-8f ? *this / l : Vec3{}; }
    static constexpr Vec3 zero() { return {}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis) {
        float l = axis.length();
        return unitAngleAxis(degrees, l == 1.0f ? axis : axis.normalized());
    }
    // Euler degrees in the game's order (Z, then X, then Y).
    static Quat euler(Vec3 degrees) {
        // Applied Z first, then X, then Y: q = qy * qx * qz.
        return unitAngleAxis(degrees.y, Vec3::up()) * unitAngleAxis(degrees.x, Vec3::right()) *
               unitAngleAxis(degrees.z, Vec3::forward());
    }
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Euler degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        if (l < 1e-8f) return {};
        if (l == 1.0f) return *this;  // dividing by one would change nothing
        return {x / l, y / l, z / l, w / l};
    }
    bool operator==(const Quat&) const = default;

private:
    // Every object turned every frame comes through here: no sine for a zero angle,
    // whose sine is itself (sign kept) and cosine one.
    static Quat unitAngleAxis(float degrees, Vec3 a) {
        float h = degrees * kDegToRad * 0.5f;
        float s = h, c = 1.0f;
        if (h != 0.0f) {
            s = std::sin(h);
            c = std::cos(h);
        }
        return {a.x * s, a.y * s, a.z * s, c};
    }
    static constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
};

inline Vec3 operator*(Quat q, Vec3 v) { return q.rotate(v); }
Quat slerp(Quat a, Quat b, float t);
float angleBetween(Quat a, Quat b);  // degrees

// Wraps an angle into [0, 360).
float wrapDegrees(float degrees);

} // namespace cw
