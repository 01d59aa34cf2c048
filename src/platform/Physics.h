#pragma once
// Rigid bodies, colliders and the physics system the world steps.
//
// The host picks the simulation: `world.setPhysics(cw::makeBulletPhysics())`.
// Without it the world has NullPhysics: no bodies move and contacts come only from
// scenarios and tests, but path followers still walk.
#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace cw {

class World;
class GameObject;
class PathWalker;

// A body that moves under forces. Its colliders are those on its object and on
// child objects that have no rigid body of their own. Setting the object's position
// or rotation moves the body there; a kinematic body follows its object and stops.
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    float mass = 1000;
    // Per fixed step dt, velocity *= 1 / (1 + drag * dt): 8 or more brings a vehicle to
    // rest within a second or two, 0.01 lets it roll on.
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    // Read after each physics step; writing them sets the body's velocity.
    Vec3 velocity;         // m/s
    Vec3 angularVelocity;  // rad/s
    static void describe(ClassBuilder<Rigidbody>& c);
};

// Counts writes to any collider's shape fields and switches. The physics looks at the
// colliders' fields again only after this moved: most levels never write them once
// loaded, and reading 500 colliders each step costs more than stepping them.
class ColliderEdits {
public:
    static uint64_t count() { return count_; }
    static void note() { ++count_; }

private:
    static inline uint64_t count_ = 0;
};

namespace detail {
// Where a collider field keeps its value.
template <class T>
struct ColliderSlot {
    explicit ColliderSlot(T v) : value_(v) {}

protected:
    T value_;
};

// A vector's parts read as `size.x`; they are not written one by one (the vector is
// assigned whole), so no write goes unnoted.
template <>
struct ColliderSlot<Vec3> {
    explicit ColliderSlot(Vec3 v) : value_(v) {}
    Vec3 operator+(Vec3 o) const { return value_ + o; }
    Vec3 operator-(Vec3 o) const { return value_ - o; }
    Vec3 operator*(float s) const { return value_ * s; }

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"  // the unnamed struct
#endif
    union {
        Vec3 value_;
        // Same layout as Vec3: reading a part reads the vector (a common initial sequence).
        struct {
            const float x, y, z;
        };
    };
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
};
} // namespace detail

// A collider field: reads and assigns like the plain value, and notes every write.
template <class T>
class ColliderValue : public detail::ColliderSlot<T> {
public:
    ColliderValue(T v = T{}) : detail::ColliderSlot<T>(v) {}
    ColliderValue(const ColliderValue& o) : detail::ColliderSlot<T>(o.value_) {}
    ColliderValue& operator=(const ColliderValue& o) { return *this = o.value_; }
    ColliderValue& operator=(T v) {
        this->value_ = v;
        ColliderEdits::note();
        return *this;
    }
    operator T() const { return this->value_; }
    T get() const { return this->value_; }
    // For the registration, which may write through it.
    T* storage() {
        ColliderEdits::note();
        return &this->value_;
    }
};

// The registration reads and writes the plain value inside.
template <class T> struct TypeOf<ColliderValue<T>> {
    static const TypeDesc& get() { return TypeOf<T>::get(); }
};
template <class T> void* fieldStorage(ColliderValue<T>& v) { return v.storage(); }

// A trigger reports enter / stay / exit; a solid collider blocks and reports
// collision enter. A disabled collider, or one on an inactive object, does neither.
class Collider : public Component {
public:
    ColliderValue<bool> isTrigger = false;
    ColliderValue<Vec3> center;  // offset in the object's frame
    void setEnabled(bool on) override {
        if (on != enabled()) ColliderEdits::note();
        Component::setEnabled(on);
    }

protected:
    Collider() = default;
    Collider(const Collider&) = default;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    ColliderValue<Vec3> size{{1, 1, 1}};
    static void describe(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    ColliderValue<float> radius = 0.5f;
    static void describe(ClassBuilder<SphereCollider>& c);
};

// Upright (along the object's Y axis); `height` includes both rounded ends.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    ColliderValue<float> radius = 0.5f;
    ColliderValue<float> height = 2.0f;
    static void describe(ClassBuilder<CapsuleCollider>& c);
};

// Stepped by the world once per fixed step; reports contacts through
// World::sendTriggerEnter/Stay/Exit and sendCollisionEnter.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void step(World& world, float dt) = 0;
    // The scene is going away: drop every body.
    virtual void clear() {}
    // A component joined or is about to leave the world (bodies, colliders).
    virtual void componentAdded(Component&) {}
    virtual void componentRemoved(Component&) {}
    // An object is about to be destroyed (its components go with it).
    virtual void objectRemoved(GameObject&) {}
};

// No simulation: contacts come only from scenarios and tests. Path followers walk.
class NullPhysics : public PhysicsSystem {
public:
    NullPhysics();
    ~NullPhysics() override;
    void step(World& world, float dt) override;
    void clear() override;
    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;

private:
    std::unique_ptr<PathWalker> walker_;
};

// Rigid bodies, colliders and contacts on Bullet, with the vehicle and waypoint
// packages stepped alongside (see BulletPhysics.h).
std::unique_ptr<PhysicsSystem> makeBulletPhysics();

} // namespace cw
