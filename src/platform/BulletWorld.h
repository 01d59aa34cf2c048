#pragma once
// Physics on Bullet (see BulletPhysics.h), reached only through makeBulletPhysics():
// what it tracks of each collider and rigid body, and the Bullet world they live in. Shared by BulletPhysics.cpp (the step, contacts,
// write-back) and BulletSync.cpp (objects to Bullet).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/BulletContacts.h"
#include "platform/BulletPhysics.h"
#include "platform/BulletShapes.h"
#include "platform/Vehicle.h"
#include "platform/Waypoint.h"

namespace cw {

namespace bullet {
// Collision groups: statics never meet statics, as in the game's engine.
inline constexpr int kBodyGroup = 1 << 8;
inline constexpr int kRiderGroup = 1 << 9;  // a trigger that rides on a body
inline constexpr int kStaticGroup = 1 << 10;
inline constexpr int kMoverMask = kBodyGroup | kRiderGroup | kStaticGroup;
inline constexpr int kStaticMask = kBodyGroup | kRiderGroup;
inline constexpr float kGravity = 9.81f;
inline constexpr float kDefaultFriction = 0.5f;
inline constexpr int kColliderTag = 1, kBodyTag = 2;  // user index of our Bullet objects

struct BodyTrack;
struct ColliderTrack;

// One solid collider in a body's compound shape, in the body's frame.
struct Child {
    uint64_t collider = 0;
    ColliderTrack* track = nullptr;  // not owning; children are listed anew each step
    ShapeDesc desc;
    Pose local;
    bool near(const Child& o) const { return collider == o.collider && desc.near(o.desc) && local.near(o.local); }
};

// What a collider's Bullet object was built from, besides its object's placement.
// Kept as bits: comparing them is one branch, not eight (equal bits are equal values,
// but for NaN, which never settles).
struct ColliderFields {
    // enabled and isTrigger; center x, y, z; box size x, y, z, or sphere radius, or
    // capsule radius and height
    std::array<uint32_t, 8> bits{};
    static ColliderFields of(const Collider& c, ShapeDesc::Kind kind);
    // Read straight from the collider: building a copy to compare stalls on memory.
    bool same(const Collider& c, ShapeDesc::Kind kind) const;
    bool anyNaN() const;
};

struct ColliderTrack {
    Ref<Collider> ref;
    uint64_t serial = 0;
    ShapeDesc::Kind kind = ShapeDesc::Kind::Box;
    bool watched = false;  // has its entry in the watch list
    // This step:
    bool live = false;
    ContactSide side;
    BodyTrack* body = nullptr;  // not owning; the body it belongs to, if any
    // Its own Bullet object, unless it is a solid part of a body's compound.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ShapeDesc desc;
    Pose pose;
    int group = 0;
    bool trigger = false;
};

// A collider with no body over it that nothing has touched since its last sync keeps
// what it has: most colliders of a level stand still, step after step. What that check
// reads, in one plain list in the order of the tracks.
struct ColliderWatch {
    ColliderTrack* track;  // not owning
    const Collider* collider;  // not owning; the system hears of its removal before it goes
    const GameObject* object;  // not owning; the collider's object, which goes with it
    uint64_t serial;
    ShapeDesc::Kind kind;
    bool settled = false;
    uint64_t syncedAt = 0;  // GameObject::placementClock() at its last sync
    ColliderFields fields;
    // Whether it can keep what it has; what cannot have changed is not read.
    bool unchanged(bool fieldsMayDiffer, bool placesMayDiffer) const;
};

struct BodyTrack {
    Ref<Rigidbody> ref;
    uint64_t serial = 0;
    // This step:
    bool live = false;
    ObjectId object;
    Pose pose;
    std::vector<Child> wanted;
    // What is built:
    std::vector<Child> children;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool kinematic = false, gravity = true, vehicle = false;
    float mass = 0;
    // What was last written to the object and the component, to see a script's changes.
    Pose written;
    Vec3 velocity, angularVelocity;
    bool grounded = false, groundedNext = false;
};

} // namespace bullet

class BulletPhysics final : public PhysicsSystem {
public:
    using BodyTrack = bullet::BodyTrack;
    using ColliderTrack = bullet::ColliderTrack;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::map<uint64_t, std::unique_ptr<ColliderTrack>> colliders;
    std::vector<bullet::ColliderWatch> watched;  // one per collider track; rebuilt when tracks come or go
    bool watchStale = false;
    bool resyncAll = true;  // a body came or went: every collider looks again
    std::vector<size_t> unsettled;  // in `watched`: those looked at every step
    static constexpr uint64_t kNever = ~uint64_t{0};
    uint64_t editsSeen = kNever;    // ColliderEdits::count() at the last sync
    uint64_t syncedClock = 0;       // GameObject::placementClock() at the last sync
    // The placement clock after the last write-back, when nothing else moved during
    // that step: still the same at the next sync, no settled collider has moved.
    uint64_t quietClock = kNever;
    std::map<uint64_t, std::unique_ptr<BodyTrack>> bodies;
    BodyOwners owners;  // this step's live bodies, by their object
    ContactTracker contacts;
    std::vector<ContactEvent> stepEvents;  // this step's, until delivered
    PathWalker walker;
    VehicleParts vehicles;

    BulletPhysics();
    ~BulletPhysics() override { dropAll(); }  // Bullet objects leave the world before they go
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;
    void step(World& world, float dt) override;
    void clear() override;
    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;

    // Objects to Bullet (BulletSync.cpp).
    void removeStandalone(ColliderTrack& c);
    void removeBody(BodyTrack& b);
    void dropAll();
    void syncBodies();
    void syncColliders();
    void syncCollider(bullet::ColliderWatch& w, uint64_t clock);
    void placeStandalone(ColliderTrack& c, const ShapeDesc& desc, const Pose& pose, int group, bool trigger);
    void syncBody(BodyTrack& b, Rigidbody& rb);
    void build(BodyTrack& b, Rigidbody& rb, bool kinematic, float mass, bool vehicle);

    // The step, contacts and write-back (BulletPhysics.cpp).
    BodyTrack* dynamicBodyOf(const Component& c);
    std::vector<std::pair<VehicleController*, BodyTrack*>> vehicleBodies;  // this step's
    void driveVehicles(float dt);
    void applyDrag(float dt);
    ColliderTrack* colliderOf(const btCollisionObject* o, int childIndex);
    static BodyTrack* bodyOf(const btCollisionObject* o);
    void gatherContacts();  // into stepEvents
    void writeBack();
    static void deliver(World& world, const std::vector<ContactEvent>& events);
    void colliderRemoved(Component& c);
    void bodyRemoved(Component& c);
};

} // namespace cw
