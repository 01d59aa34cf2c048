/*
 * Brings Bullet in line with the game's objects before a step, rebuilding only where something
 * differs. syncBodies() finds the live bodies, syncColliders() makes each active collider either a
 * part wanted by its body or a Bullet object of its own, and syncBody() compares the wanted parts
 * with the built ones, then moves or rebuilds the body. Colliders at rest without a body are
 * settled and skipped until their fields, their placement or the set of bodies changes. Whatever
 * is removed leaves the Bullet world before its memory goes.
 */
#include "platform/BitCast.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "platform/BulletWorld.h"
#include "platform/GameObject.h"

namespace cw {

using namespace bullet;

namespace {
// Compares in order, which works because parts are listed by ascending collider serial. Lists of
// different length are unequal.
bool sameShape(const std::vector<Child>& a, const std::vector<Child>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Child& x, const Child& y) { return x.near(y); });
}
} // namespace

// The object goes before the shape it points to. Without an object there is nothing to do, so
// repeated calls do no harm.
void BulletPhysics::removeStandalone(ColliderTrack& c) {
    if (!c.object) return;
    dynamics.removeCollisionObject(c.object.get());
    c.object.reset();
    c.shape.reset();
}

// Frees from the outside in: the body uses the compound, and the compound uses the shapes.
// `wanted` is left alone, because build() calls this just before reading it.
void BulletPhysics::removeBody(BodyTrack& b) {
    if (b.body) dynamics.removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.shapes.clear();
    b.children.clear();
}

// Also run by the destructor. The tracker is emptied without sending exits, and the watch list is
// marked stale because it still points at the freed tracks.
void BulletPhysics::dropAll() {
    for (auto& [s, c] : colliders) removeStandalone(*c);
    for (auto& [s, b] : bodies) removeBody(*b);
    colliders.clear();
    watchStale = true;
    bodies.clear();
    resyncAll = true;
    contacts.clear();
}

void BulletPhysics::syncBodies() {
    owners.clear();
    for (auto& [serial, b] : bodies) {
        b->wanted.clear();
        b->live = false;
        Rigidbody* rb = b->ref.get();
        // A component that is gone yields a default placement, which is inactive, and so takes the
        // same way out as a switched-off object.
        Placement at = rb ? placementOf(rb->gameObject()) : Placement{};
        if (!at.active) {
            removeBody(*b);
            continue;
        }
        b->live = true;
        b->object = rb->ownerId();
        b->pose = at.pose;
        // emplace() keeps an existing entry, so with two rigid bodies on one object the one with
        // the lower serial owns the colliders.
        owners.emplace(b->object.serial, rb);
    }
}

// Packs the fields for a bitwise comparison; an enabled trigger has 3 in the first slot. `kind`
// must match the collider's class, as the casts are unchecked. Slots a shape does not need stay
// zero.
ColliderFields ColliderFields::of(const Collider& c, ShapeDesc::Kind kind) {
    ColliderFields f;
    f.bits[0] = (c.enabled() ? 1u : 0u) | (c.isTrigger ? 2u : 0u);
    auto put = [&f](size_t at, float v) { f.bits[at] = cw::bitCast<uint32_t>(v); };
    put(1, c.center.x);
    put(2, c.center.y);
    put(3, c.center.z);
    switch (kind) {
    case ShapeDesc::Kind::Box: {
        Vec3 size = static_cast<const BoxCollider&>(c).size;
        put(4, size.x);
        put(5, size.y);
        put(6, size.z);
        break;
    }
    case ShapeDesc::Kind::Sphere: put(4, static_cast<const SphereCollider&>(c).radius); break;
    case ShapeDesc::Kind::Capsule:
        put(4, static_cast<const CapsuleCollider&>(c).radius);
        put(5, static_cast<const CapsuleCollider&>(c).height);
        break;
    }
    return f;
}

// Gathers the differing bits of all fields and tests them once at the end. It must use the same
// slots as of(): a field added to one belongs in the other too. 0.0 and -0.0 count as different,
// which costs no more than an extra sync.
inline bool ColliderFields::same(const Collider& c, ShapeDesc::Kind kind) const {
    auto diff = [this](size_t at, float v) { return bits[at] ^ cw::bitCast<uint32_t>(v); };
    uint32_t d = bits[0] ^ ((c.enabled() ? 1u : 0u) | (c.isTrigger ? 2u : 0u));
    d |= diff(1, c.center.x) | diff(2, c.center.y) | diff(3, c.center.z);
    switch (kind) {
    case ShapeDesc::Kind::Box: {
        const Vec3 size = static_cast<const BoxCollider&>(c).size;
        d |= diff(4, size.x) | diff(5, size.y) | diff(6, size.z);
        break;
    }
    case ShapeDesc::Kind::Sphere: d |= diff(4, static_cast<const SphereCollider&>(c).radius); break;
    case ShapeDesc::Kind::Capsule:
        d |= diff(4, static_cast<const CapsuleCollider&>(c).radius) | diff(5, static_cast<const CapsuleCollider&>(c).height);
        break;
    }
    return d == 0;
}

bool ColliderFields::anyNaN() const {
    // Slot 0 holds flags, not a float.
    for (size_t i = 1; i < bits.size(); ++i)
        if (std::isnan(cw::bitCast<float>(bits[i]))) return true;
    return false;
}

// `settled` is tested first, and that also guards the pointers: an entry whose collider is gone is
// never settled.
inline bool ColliderWatch::unchanged(bool fieldsMayDiffer, bool placesMayDiffer) const {
    return settled && (!fieldsMayDiffer || fields.same(*collider, kind)) && (!placesMayDiffer || !object->placedSince(syncedAt));
}

void BulletPhysics::syncColliders() {
    // Remembered because the flag is cleared below, while a new list still needs the full pass:
    // its indices no longer match `unsettled`.
    const bool rebuilt = watchStale;
    if (watchStale) {  // what is known of the tracks that stay is kept
        std::vector<ColliderWatch> was = std::move(watched);
        watched.clear();
        // Both lists run by ascending serial, so one pass merges them. With 3, 5, 9 before and
        // tracks 3, 9, 12 now, 3 and 9 keep their state, 5 is dropped and 12 starts unsettled.
        auto old = was.begin();
        for (auto& [serial, t] : colliders) {
            while (old != was.end() && old->serial < serial) ++old;
            if (t->watched && old != was.end() && old->serial == serial) {
                watched.push_back(*old);
                watched.back().track = t.get();
            } else {
                const auto* col = static_cast<const Collider*>(t->ref.getBase());
                watched.push_back(ColliderWatch{t.get(), col, col ? &col->gameObject() : nullptr, serial, t->kind, false, 0, {}});
                t->watched = true;
            }
        }
        watchStale = false;
    }
    const uint64_t clock = GameObject::placementClock();
    const uint64_t edits = ColliderEdits::count();
    // Since the last step nothing was written to a collider, or nothing was moved but
    // bodies' objects by the write-back (they carry no settled collider).
    const bool fieldsMayDiffer = edits != editsSeen, placesMayDiffer = clock != quietClock;
    editsSeen = edits;
    syncedClock = clock;
    if (resyncAll || rebuilt || fieldsMayDiffer || placesMayDiffer) {
        unsettled.clear();
        for (size_t i = 0; i < watched.size(); ++i) {
            ColliderWatch& w = watched[i];
            // After a body came or went even settled colliders are synced: their owner may differ
            // though neither their fields nor their placement did.
            if (!resyncAll && w.unchanged(fieldsMayDiffer, placesMayDiffer)) continue;
            syncCollider(w, clock);
            if (!w.settled) unsettled.push_back(i);
        }
    } else {  // only those that do not settle: bodies' parts, riders
        // Packs the list in place: if 5 settles among 2, 5, 8, then 2, 8 remain. The write
        // position never passes the read position.
        size_t kept = 0;
        for (size_t i : unsettled) {
            syncCollider(watched[i], clock);
            if (!watched[i].settled) unsettled[kept++] = i;
        }
        unsettled.resize(kept);
    }
    resyncAll = false;
}

// Works out afresh where a collider belongs. It starts as not live and without a body, so an early
// return leaves it out of contacts.
void BulletPhysics::syncCollider(ColliderWatch& w, uint64_t clock) {
    {
        ColliderTrack* c = w.track;
        const uint64_t serial = c->serial;
        c->live = false;
        c->body = nullptr;
        w.settled = false;
        // The serial names this very collider, so its class is known: no cast to check.
        auto* col = static_cast<Collider*>(c->ref.getBase());
        w.collider = col;
        w.object = col ? &col->gameObject() : nullptr;
        if (col) {
            // Recorded before the activity check, so a disabled collider can settle too and is
            // noticed when it is enabled.
            w.fields = ColliderFields::of(*col, c->kind);
            w.syncedAt = clock;
        }
        Placement at = col && col->enabled() ? placementOf(col->gameObject(), &owners) : Placement{};
        if (!at.active) {
            removeStandalone(*c);
            w.settled = col != nullptr && !w.fields.anyNaN();
            return;
        }
        ShapeDesc desc = shapeOf(*col, c->kind, at.scale);
        BodyTrack* b = nullptr;
        if (at.body)
            if (auto it = bodies.find(at.body->serial()); it != bodies.end() && it->second->live) b = it->second.get();
        c->live = true;
        c->body = b;
        // A copy of the ids that contact events need, so gatherContacts() does not have to go back
        // to the component.
        c->side = ContactSide{serial, col->ownerId(), b ? b->object : ObjectId{}, col->isTrigger};
        Pose pose = colliderPose(*col, at);
        // A solid collider becomes part of the body's compound and gives up its own object, which
        // would otherwise collide with that body. A trigger stays separate, because Bullet sets
        // contact response per object, not per child shape.
        if (b && !col->isTrigger) {
            removeStandalone(*c);
            // Stored relative to the body, so a moving body does not count as a changed shape.
            // With an unrotated body at (10, 0, 0), a collider at (10, 1, 0) has the local
            // position (0, 1, 0).
            b->wanted.push_back(Child{serial, c, desc, pose.relativeTo(b->pose)});
        } else {
            placeStandalone(*c, desc, pose, b ? kRiderGroup : kStaticGroup, col->isTrigger);
        }
        w.settled = b == nullptr && !w.fields.anyNaN();  // a body's colliders are its parts: they are listed every step
    }
}

// Keeps the existing object if shape, group and trigger flag still fit, and at most moves it.
// Otherwise it builds a new one, since the group and mask are handed over when the object is
// added.
void BulletPhysics::placeStandalone(ColliderTrack& c, const ShapeDesc& desc, const Pose& pose, int group, bool trigger) {
    if (c.object && c.desc.near(desc) && c.group == group && c.trigger == trigger) {
        // Compared with the pose Bullet last received, so small moves add up until they count.
        if (!c.pose.near(pose)) {
            c.object->setWorldTransform(pose.toBt());
            // Needed here because the world does not refresh the bounds of sleeping statics by
            // itself.
            dynamics.updateSingleAabb(c.object.get());
            c.pose = pose;
        }
        return;
    }
    removeStandalone(c);
    c.shape = makeShape(desc);
    c.desc = desc;
    c.group = group;
    c.trigger = trigger;
    c.pose = pose;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags = group == kStaticGroup ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(kDefaultFriction);
    c.object->setUserIndex(kColliderTag);
    // The address holds because the track is allocated on its own and the map only keeps a pointer
    // to it.
    c.object->setUserPointer(&c);
    c.object->setWorldTransform(pose.toBt());
    dynamics.addCollisionObject(c.object.get(), group, group == kStaticGroup ? kStaticMask : kMoverMask);
    // A sleeping static is skipped by the per-step bound update; a rider moves every step.
    c.object->forceActivationState(group == kStaticGroup ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

// Rebuilds the body when something that went into its construction differs; otherwise passes on
// only what a script changed since the last write-back.
void BulletPhysics::syncBody(BodyTrack& b, Rigidbody& rb) {
    bool kinematic = rb.isKinematic;
    // Bullet takes zero mass as immovable, so a mass that is not positive becomes 1.
    float mass = rb.mass > 0 ? rb.mass : 1.0f;
    bool vehicle = static_cast<bool>(rb.gameObject().getComponent<VehicleController>());
    if (!b.body || !sameShape(b.wanted, b.children) || kinematic != b.kinematic || mass != b.mass ||
        rb.useGravity != b.gravity || vehicle != b.vehicle) {
        build(b, rb, kinematic, mass, vehicle);
        return;
    }
    btRigidBody& body = *b.body;
    if (kinematic) {
        body.setWorldTransform(b.pose.toBt());
        // With both transforms equal Bullet sees no movement between them, and so derives no
        // velocity for a kinematic body.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        return;
    }
    if (!b.pose.near(b.written)) {  // a script moved the object: the body goes with it
        body.setWorldTransform(b.pose.toBt());
        body.setInterpolationWorldTransform(body.getWorldTransform());
    }
    // Compared with the last written value, so Bullet's own velocity stays unless a script set
    // another.
    if (!(rb.velocity == b.velocity)) body.setLinearVelocity(toBt(rb.velocity));
    if (!(rb.angularVelocity == b.angularVelocity)) body.setAngularVelocity(toBt(rb.angularVelocity));
}

void BulletPhysics::build(BodyTrack& b, Rigidbody& rb, bool kinematic, float mass, bool vehicle) {
    removeBody(b);
    // The order is kept in the compound below; colliderOf() relies on it to turn a child index
    // into a collider.
    b.children = b.wanted;
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    if (b.children.empty()) {
        // No solid collider: it still moves, but touches nothing.
        b.shapes.push_back(std::make_unique<btSphereShape>(0.1f));
        shape = b.shapes.back().get();
        // The inertia of a solid cube with 1 m sides: a mass of 12 gives 2 on each axis. The tiny
        // sphere's own value would let the body spin far too easily.
        if (!kinematic) inertia = btVector3(1, 1, 1) * (mass / 6);
    } else {
        // Used even for a single part, as a part may sit off the body's origin. That origin, the
        // object's position, is also the centre of mass.
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (const Child& child : b.children) {
            b.shapes.push_back(makeShape(child.desc));
            b.compound->addChildShape(child.local.toBt(), b.shapes.back().get());
        }
        shape = b.compound.get();
        if (!kinematic) b.compound->calculateLocalInertia(mass, inertia);
    }
    // No motion state is given: syncBody() and writeBack() set and read the transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
    info.m_startWorldTransform = b.pose.toBt();
    // Vehicles get their grip from the controller, not from friction.
    info.m_friction = vehicle ? 0 : kDefaultFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;  // drag is applied by step(), in the game's terms
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    if (kinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Has to come before addRigidBody(), which gives the body the world's gravity unless this flag
    // is set.
    if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (vehicle) body.setAngularFactor(btVector3(0, 1, 0));  // stays upright
    body.setUserIndex(kBodyTag);
    body.setUserPointer(&b);
    // Never sleeps, so velocities set by scripts or controllers take effect at once.
    body.forceActivationState(DISABLE_DEACTIVATION);
    dynamics.addRigidBody(&body, kBodyGroup, b.children.empty() ? 0 : kMoverMask);
    if (!rb.useGravity) body.setGravity(btVector3(0, 0, 0));
    if (kinematic) {
        rb.velocity = rb.angularVelocity = Vec3{};
    } else {
        body.setLinearVelocity(toBt(rb.velocity));
        body.setAngularVelocity(toBt(rb.angularVelocity));
    }
    b.kinematic = kinematic;
    // The corrected mass is stored, so a component with mass 0 compares as 1 with 1 and does not
    // rebuild the body at every step.
    b.mass = mass;
    b.gravity = rb.useGravity;
    b.vehicle = vehicle;
    // Starting values for noticing script changes; writeBack() renews them after the simulation.
    b.written = b.pose;
    b.velocity = rb.velocity;
    b.angularVelocity = rb.angularVelocity;
}

} // namespace cw
