/*
 * Runs one physics step and hands its results to the game. The step brings colliders and bodies up
 * to date, lets vehicle controllers and drag change the velocities, has Bullet simulate, then
 * reads contacts, copies poses and velocities back to the objects and finally calls the scripts.
 * The order matters: contacts decide whether a body is grounded, the write-back publishes that for
 * the next step's vehicles, and events wait in a list until nothing else needs this object.
 * Components coming or going between steps only create or drop tracks and raise flags that the
 * next sync acts on.
 */
#include "platform/BulletPhysics.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/BulletWorld.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

using namespace bullet;

namespace {
// A pair begins touching this close (m), and stays touching for as long as Bullet
// keeps the contact (up to 2 cm apart), so a resting contact does not flicker.
constexpr float kTouch = 0.001f;
constexpr float kSupportNormal = 0.5f;  // a contact normal this upright carries a vehicle

// Cameras look past the moving things (the vehicle itself, people, other cars) and
// through triggers; what stands still stops them.
class SweptView final : public ViewBlocker {
public:
    // Holds a reference, so the view must not outlive the world; step() makes one on its stack for
    // the cameras' update.
    explicit SweptView(const btCollisionWorld& world) : world_(world) {}
    // Sweeps a sphere from one point to the other and returns the share of the way its centre can
    // go. On a 10 m path blocked after 4 m the result is 0.4; with no hit it is 1.
    float clearFraction(Vec3 from, Vec3 to, float radius, const GameObject&) const override {
        if ((to - from).length() < 1e-3f) return 1;
        struct Solid : btCollisionWorld::ClosestConvexResultCallback {
            Solid(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {
                // Bullet tests filters both ways, and the statics' mask accepts bodies but not
                // statics, so the sweep has to pose as a body to meet them.
                m_collisionFilterGroup = kBodyGroup;
                m_collisionFilterMask = kStaticGroup;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o->hasContactResponse() && o->getUserIndex() == kColliderTag;
            }
        };
        btSphereShape lens(radius);
        btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
        Solid hit(a.getOrigin(), b.getOrigin());
        world_.convexSweepTest(&lens, a, b, hit);
        return hit.hasHit() ? static_cast<float>(hit.m_closestHitFraction) : 1.0f;
    }

private:
    const btCollisionWorld& world_;
};

// Starts with the object itself and climbs to the root, so an object counts as dying when any
// ancestor is being destroyed. Null gives false.
bool belongsToDying(const GameObject* o) {
    for (; o; o = o->parent().get())
        if (o->pendingDestroy()) return true;
    return false;
}
} // namespace

BulletPhysics::BulletPhysics() {
    dynamics.setGravity(btVector3(0, -kGravity, 0));
    dynamics.setForceUpdateAllAabbs(false);  // statics update their bounds only when moved
}

// Finds the body through the Rigidbody on the component's own object. Null means there is none, or
// that its body is inactive, not built yet or kinematic, so callers may set velocities on whatever
// they get.
BodyTrack* BulletPhysics::dynamicBodyOf(const Component& c) {
    Ref<Rigidbody> rb = c.gameObject().getComponent<Rigidbody>();
    auto it = rb ? bodies.find(rb.serial()) : bodies.end();
    if (it == bodies.end()) return nullptr;
    BodyTrack* b = it->second.get();
    return b->live && b->body && !b->kinematic ? b : nullptr;
}

void BulletPhysics::driveVehicles(float dt) {
    vehicleBodies.clear();
    for (const auto& ref : vehicles.vehicles()) {
        VehicleController* vc = ref.get();
        if (!vc) continue;
        BodyTrack* b = dynamicBodyOf(*vc);
        // Listed before the check below, so writeBack() also sets the speed of a disabled
        // controller, and sets 0 where there is no dynamic body.
        vehicleBodies.emplace_back(vc, b);
        if (!vc->enabled() || !b) continue;
        btRigidBody& body = *b->body;
        // The grounded flag comes from the previous step's contacts, as this step's are gathered
        // after the simulation.
        VehicleMotion m{fromBt(body.getLinearVelocity()), fromBt(body.getAngularVelocity()),
                        fromBt(body.getWorldTransform().getRotation()), b->mass, b->grounded};
        vc->drive(m, dt);
        body.setLinearVelocity(toBt(m.velocity));
        body.setAngularVelocity(toBt(m.angularVelocity));
    }
}

// Divides instead of subtracting, so a large drag slows a body towards zero but cannot reverse it.
// With drag 0.5 and dt 0.02 the divisor is 1.01, and 10 m/s becomes about 9.9. Negative drag
// counts as none.
void BulletPhysics::applyDrag(float dt) {
    for (auto& [serial, b] : bodies) {
        if (!b->live || !b->body || b->kinematic) continue;
        Rigidbody* rb = b->ref.get();
        if (!rb) continue;
        btRigidBody& body = *b->body;
        body.setLinearVelocity(body.getLinearVelocity() / (1 + std::max(0.0f, rb->drag) * dt));
        body.setAngularVelocity(body.getAngularVelocity() / (1 + std::max(0.0f, rb->angularDrag) * dt));
    }
}

// Finds the collider behind a contact. A standalone object points straight at its track; a body
// needs the child index, which matches `children` because build() adds the shapes in that order.
// An index outside the list falls back to the first child.
ColliderTrack* BulletPhysics::colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderTag) return static_cast<ColliderTrack*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyTag) return nullptr;
    auto* b = static_cast<BodyTrack*>(o->getUserPointer());
    if (b->children.empty()) return nullptr;
    int i = childIndex >= 0 && childIndex < static_cast<int>(b->children.size()) ? childIndex : 0;
    ColliderTrack* c = b->children[static_cast<size_t>(i)].track;
    return c && c->live ? c : nullptr;
}

BodyTrack* BulletPhysics::bodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<BodyTrack*>(o->getUserPointer()) : nullptr;
}

// Turns Bullet's manifolds into touching pairs and notes which bodies stand on something. It must
// follow the simulation and precede writeBack(), which takes over the grounded flags.
void BulletPhysics::gatherContacts() {
    contacts.begin();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // A manifold can exist for a pair that is near but has no contact points.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        float nearest = m->getContactPoint(0).getDistance();
        // Overlapping a trigger must not count as standing on it.
        bool solid = o0->hasContactResponse() && o1->hasContactResponse();
        BodyTrack* b0 = bodyOf(o0);
        BodyTrack* b1 = bodyOf(o1);
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            nearest = std::min(nearest, pt.getDistance());
            float up = pt.m_normalWorldOnB.y();  // points from body 1 towards body 0
            // On level ground the normal is (0, 1, 0): `up` is 1 if the supported body is body 0,
            // and -1 if it is body 1. The limit of 0.5 corresponds to a slope of 60 degrees.
            if (solid && b0 && up > kSupportNormal) b0->groundedNext = true;
            if (solid && b1 && -up > kSupportNormal) b1->groundedNext = true;
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderTrack* c0 = colliderOf(o0, first.m_index0);
        ColliderTrack* c1 = colliderOf(o1, first.m_index1);
        // Also leaves out two colliders of the same body, such as a trigger riding inside its own
        // vehicle.
        if (!c0 || !c1 || (c0->body && c0->body == c1->body)) continue;
        bool trigger = c0->side.trigger || c1->side.trigger;
        bool moving = (c0->body && !c0->body->kinematic) || (c1->body && !c1->body->kinematic);
        if (!trigger && !moving) continue;  // a kinematic body does not collide with statics
        // A gap of 5 mm does not start a touch, but it continues one; a gap of 0.5 mm or a
        // penetration, which is negative, starts it.
        if (nearest <= kTouch || contacts.wasTouching(c0->serial, c1->serial)) contacts.touch(c0->side, c1->side);
    }
    contacts.end(stepEvents);
}

void BulletPhysics::writeBack() {
    for (auto& [serial, b] : bodies) {
        // Done before the checks below, so a body that is no longer live does not keep an old
        // grounded flag.
        b->grounded = b->groundedNext;
        b->groundedNext = false;
        Rigidbody* rb = b->ref.get();
        if (!b->live || !b->body || !rb) continue;
        GameObject& o = rb->gameObject();
        if (b->kinematic) {
            rb->velocity = rb->angularVelocity = Vec3{};
        } else {
            Pose p = Pose::fromBt(b->body->getWorldTransform());
            o.setPosition(p.position);
            o.setRotation(p.rotation);
            rb->velocity = fromBt(b->body->getLinearVelocity());
            rb->angularVelocity = fromBt(b->body->getAngularVelocity());
        }
        // Read back from the object rather than taken from `p`, so it holds what the object's
        // transform really returns. syncBody() compares against it to notice a script's move.
        b->written = placementOf(o).pose;
        b->velocity = rb->velocity;
        b->angularVelocity = rb->angularVelocity;
    }
    // From m/s to km/h: 10 m/s shows as 36.
    for (auto [vc, b] : vehicleBodies) vc->speed = b ? b->velocity.length() * 3.6f : 0.0f;
}

void BulletPhysics::deliver(World& world, const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        ObjectRef self(e.self), other(e.other);
        switch (e.kind) {
        case ContactEvent::Kind::Exit: world.sendTriggerExit(self, other); break;
        case ContactEvent::Kind::Enter: world.sendTriggerEnter(self, other); break;
        case ContactEvent::Kind::Stay: world.sendTriggerStay(self, other); break;
        case ContactEvent::Kind::Collision: world.sendCollisionEnter(self, other); break;
        }
    }
}

void BulletPhysics::step(World& world, float dt) {
    // Walkers move first, so the sync below already sees their new positions.
    walker.step(dt);
    vehicles.readInput(world);
    // syncBodies() empties the lists of wanted parts, syncColliders() fills them, and syncBody()
    // compares them with what is built, so these three keep this order.
    syncBodies();
    syncColliders();
    for (auto& [serial, b] : bodies)
        if (b->live)
            if (Rigidbody* rb = b->ref.get()) syncBody(*b, *rb);
    driveVehicles(dt);
    applyDrag(dt);
    // Zero substeps makes Bullet take a single step of exactly dt, without interpolation.
    dynamics.stepSimulation(dt, 0);
    gatherContacts();
    // Must be read before writeBack(), which moves objects itself. If the clock has not advanced
    // since the sync, the write-back is the only mover, and the next sync can skip checking
    // settled colliders for movement.
    const bool quiet = GameObject::placementClock() == syncedClock;
    writeBack();
    quietClock = quiet ? GameObject::placementClock() : kNever;
    SweptView view(dynamics);
    vehicles.afterStep(&view);
    // Last, so what the scripts do cannot disturb the step; from a list of its own,
    // as a script may even take this physics away.
    std::vector<ContactEvent> events;
    events.swap(stepEvents);
    deliver(world, events);
}

void BulletPhysics::colliderRemoved(Component& c) {
    auto it = colliders.find(c.serial());
    if (it == colliders.end()) return;
    // Frees only a Bullet object of its own. If the collider was part of a compound, the next sync
    // no longer lists it, and syncBody() rebuilds the body without it before contacts are read
    // again.
    removeStandalone(*it->second);
    colliders.erase(it);
    watchStale = true;
    World* world = c.gameObject().world();
    // Taken even when there is no world to tell, so the tracker forgets the collider either way.
    std::vector<ContactEvent> exits = contacts.dropCollider(c.serial());
    if (!world) return;
    // Only to objects that stay: the rest of a dying tree has already said goodbye.
    std::erase_if(exits, [&](const ContactEvent& e) {
        GameObject* self = world->resolve(e.self);
        return !self || belongsToDying(self);
    });
    deliver(*world, exits);
}

void BulletPhysics::bodyRemoved(Component& c) {
    auto it = bodies.find(c.serial());
    if (it == bodies.end()) return;
    // Colliders point at the track without owning it, so these pointers are cleared before it is
    // freed.
    for (auto& [s, col] : colliders)
        if (col->body == it->second.get()) col->body = nullptr;
    removeBody(*it->second);
    bodies.erase(it);
    resyncAll = true;
}

void BulletPhysics::clear() {
    dropAll();
    walker.clear();
    vehicles.clear();
}

// Only registers a track; the Bullet objects are built in the next step. A new body also forces
// all colliders to be looked at, since settled ones beneath it now have to become its parts.
void BulletPhysics::componentAdded(Component& c) {
    walker.componentAdded(c);
    vehicles.componentAdded(c);
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        std::optional<ShapeDesc::Kind> kind = shapeKindOf(*col);
        if (!kind) return;  // a collider class without a shape here
        auto track = std::make_unique<ColliderTrack>();
        track->ref = Ref<Collider>(col);
        track->serial = c.serial();
        track->kind = *kind;
        colliders[c.serial()] = std::move(track);
        watchStale = true;
    } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        auto track = std::make_unique<BodyTrack>();
        track->ref = Ref<Rigidbody>(rb);
        track->serial = c.serial();
        bodies[c.serial()] = std::move(track);
        resyncAll = true;
    }
}

void BulletPhysics::componentRemoved(Component& c) {
    walker.componentRemoved(c);
    vehicles.componentRemoved(c);
    if (dynamic_cast<Collider*>(&c)) colliderRemoved(c);
    else if (dynamic_cast<Rigidbody*>(&c)) bodyRemoved(c);
}

std::unique_ptr<PhysicsSystem> makeBulletPhysics() { return std::make_unique<BulletPhysics>(); }

} // namespace cw
