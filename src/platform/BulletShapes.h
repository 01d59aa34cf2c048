#pragma once
// Between the game's objects and Bullet: vectors, poses, and collider shapes.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/Math.h"

namespace cw {

class Collider;
class GameObject;
class Rigidbody;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}.normalized(); }

struct Pose {
    Vec3 position;
    Quat rotation;
    // Equal up to the rounding of a round trip through the object's transform.
    bool near(const Pose& o) const;
    btTransform toBt() const { return btTransform(cw::toBt(rotation), cw::toBt(position)); }
    static Pose fromBt(const btTransform& t) { return {cw::fromBt(t.getOrigin()), cw::fromBt(t.getRotation())}; }
    // This pose seen from `frame`.
    Pose relativeTo(const Pose& frame) const;
};

// Where an object is and what it belongs to, from one walk up its parents.
struct Placement {
    bool active = false;       // active in the hierarchy (templates never are)
    Pose pose;                 // world position and rotation
    Vec3 scale{1, 1, 1};       // world scale, per axis, without sign
    Rigidbody* body = nullptr; // the nearest rigid body on it or above it
};
// Rigid bodies by the serial of the object that carries them.
using BodyOwners = std::unordered_map<uint64_t, Rigidbody*>;
// With `owners`, bodies are looked up there instead of among each object's components.
Placement placementOf(const GameObject& o, const BodyOwners* owners = nullptr);

// A collider's shape in world units. Box: half extents; sphere: (radius);
// capsule: (radius, length of the straight part).
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vec3 dims;
    bool near(const ShapeDesc& o) const;
};
// Empty for a collider class this system does not know.
std::optional<ShapeDesc::Kind> shapeKindOf(const Collider& c);
ShapeDesc shapeOf(const Collider& c, ShapeDesc::Kind kind, Vec3 scale);
std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& s);
// The collider's own pose: its object's, moved by `center`.
Pose colliderPose(const Collider& c, const Placement& at);

} // namespace cw
