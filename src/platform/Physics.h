#pragma once
// Rigid bodies, colliders and the physics system the world steps.
//
// The host picks the simulation: `world.setPhysics(cw::makeBulletPhysics())`.
// Without it the world has NullPhysics: no bodies move and contacts come only from
// scenarios and tests, but path followers still walk.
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

// A trigger reports enter / stay / exit; a solid collider blocks and reports
// collision enter. A disabled collider, or one on an inactive object, does neither.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;  // offset in the object's frame
protected:
    Collider() = default;
    Collider(const Collider&) = default;
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 size{1, 1, 1};
    static void describe(ClassBuilder<BoxCollider>& c);
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;
    static void describe(ClassBuilder<SphereCollider>& c);
};

// Upright (along the object's Y axis); `height` includes both rounded ends.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;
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
