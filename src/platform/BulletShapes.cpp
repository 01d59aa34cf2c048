/*
 * Turns an object's place in the hierarchy and a collider's fields into the poses and shapes
 * Bullet takes. placementOf() walks from the object to its root for the world pose, scale and
 * owning body. shapeOf() and colliderPose() combine that with the collider's own fields, and
 * makeShape() builds the Bullet shape from the plain description. The near() tests keep rounding
 * alone from counting as a change.
 */
#include "platform/BulletShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace cw {

namespace {
constexpr float kMinExtent = 0.001f;
bool close(Vec3 a, Vec3 b, float eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps; }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
} // namespace

bool Pose::near(const Pose& o) const {
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped. For unit quaternions it is the cosine of half the angle between them, and the limit
    // lets about 0.16 degrees pass.
    float d = rotation.x * o.rotation.x + rotation.y * o.rotation.y + rotation.z * o.rotation.z + rotation.w * o.rotation.w;
    return close(position, o.position, 1e-4f) && std::fabs(d) > 1.0f - 1e-6f;
}

Pose Pose::relativeTo(const Pose& frame) const {
    Quat inv = frame.rotation.inverse();
    return {inv * (position - frame.position), (inv * rotation).normalized()};
}

Placement placementOf(const GameObject& o, const BodyOwners* owners) {
    thread_local std::vector<const GameObject*> chain;  // the object first, the root last
    chain.clear();
    for (const GameObject* p = &o; p; p = p->parent().get()) chain.push_back(p);
    Placement at;
    // Nothing of an inactive object is used, so its pose is not worth composing.
    for (const GameObject* p : chain)
        if (!p->activeSelf() || p->isTemplate()) return at;
    at.active = true;
    for (const GameObject* p : chain) {
        // The chain starts at the object, so the nearest body wins. With `owners`, a body missing
        // from that map is passed over and the search goes on upward.
        if (at.body) continue;
        if (owners) {
            if (auto it = owners->find(p->id().serial); it != owners->end()) at.body = it->second;
        } else if (Ref<Rigidbody> rb = p->getComponent<Rigidbody>()) {
            at.body = rb.get();
        }
    }
    // Top-down, as GameObject::position() composes it: each parent places its child
    // with its own rotation and local scale.
    Pose pose;
    Vec3 parentScale{1, 1, 1};
    Vec3 scale{1, 1, 1};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* p = *it;
        pose.position = pose.position + pose.rotation * cw::scale(parentScale, p->localPosition());
        pose.rotation = pose.rotation * p->localRotation();
        parentScale = p->localScale();
        // Multiplied axis by axis, without regard to rotation: a parent of (2, 1, 1) over a child
        // of (-1, 3, 1) gives (2, 3, 1).
        scale = cw::scale(scale, absolute(parentScale));
    }
    at.pose = pose;
    at.scale = scale;
    return at;
}

bool ShapeDesc::near(const ShapeDesc& o) const { return kind == o.kind && close(dims, o.dims, 1e-5f); }

std::optional<ShapeDesc::Kind> shapeKindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeDesc::Kind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeDesc::Kind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeDesc::Kind::Capsule;
    return std::nullopt;
}

ShapeDesc shapeOf(const Collider& c, ShapeDesc::Kind kind, Vec3 s) {
    switch (kind) {
    case ShapeDesc::Kind::Box: {
        Vec3 half = cw::scale(absolute(static_cast<const BoxCollider&>(c).size), s) * 0.5f;
        return {kind, {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)}};
    }
    case ShapeDesc::Kind::Sphere: {
        // A sphere cannot be stretched, so the largest axis scales it: radius 0.5 under (1, 3, 2)
        // becomes 1.5.
        float r = std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
        return {kind, {std::max(r, kMinExtent), 0, 0}};
    }
    case ShapeDesc::Kind::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        float r = std::max(std::fabs(cap.radius) * std::max(s.x, s.z), kMinExtent);
        // The field counts the round caps, Bullet's length does not: height 2 and radius 0.5 at
        // scale 1 leave a straight part of 1. A capsule shorter than its two caps gets 0 and is a
        // sphere.
        return {kind, {r, std::max(0.0f, std::fabs(cap.height) * s.y - 2 * r), 0}};
    }
    }
    return {};
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& s) {
    switch (s.kind) {
    case ShapeDesc::Kind::Box: return std::make_unique<btBoxShape>(toBt(s.dims));
    case ShapeDesc::Kind::Sphere: return std::make_unique<btSphereShape>(s.dims.x);
    case ShapeDesc::Kind::Capsule: return std::make_unique<btCapsuleShape>(s.dims.x, s.dims.y);
    }
    return nullptr;
}

Pose colliderPose(const Collider& c, const Placement& at) {
    return {at.pose.position + at.pose.rotation * cw::scale(at.scale, c.center), at.pose.rotation};
}

} // namespace cw
