#pragma once
// Rigid bodies, colliders and the physics system the world steps.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace cw {

class World;
class GameObject;

class Rigidbody : public ComponentOf<Rigidbody> {
public:
    float mass = 1000;
    float drag = 0;          // linear damping as the game's scripts use it: 8+ holds a vehicle still
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    Vec3 velocity;
    Vec3 angularVelocity;
    static void describe(ClassBuilder<Rigidbody>& c);
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;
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

// No simulation: contacts come only from scenarios and tests.
class NullPhysics : public PhysicsSystem {
public:
    void step(World&, float) override {}
};

} // namespace cw
