/*
 * Registers the fields of the body and collider components, and implements the physics used when
 * no simulation is chosen. NullPhysics hands its steps and component notices to a PathWalker, so
 * paths advance while bodies stay still.
 */
#include "platform/Physics.h"

#include "platform/Waypoint.h"

namespace cw {

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass).field("drag", &Rigidbody::drag).field("angularDrag", &Rigidbody::angularDrag)
        .field("isKinematic", &Rigidbody::isKinematic).field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity).field("angularVelocity", &Rigidbody::angularVelocity);
}

// The builder's type differs for each collider class, so a template adds the fields they inherit
// from Collider.
template <class T>
static void colliderFields(ClassBuilder<T>& c) {
    c.field("isTrigger", &T::isTrigger).field("center", &T::center);
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    colliderFields(c);
    c.field("size", &BoxCollider::size);
}
void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    colliderFields(c);
    c.field("radius", &SphereCollider::radius);
}
void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    colliderFields(c);
    c.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

NullPhysics::NullPhysics() : walker_(std::make_unique<PathWalker>()) {}
// Defined here because the header only declares PathWalker, and unique_ptr needs the complete type
// to delete it.
NullPhysics::~NullPhysics() = default;
void NullPhysics::step(World&, float dt) { walker_->step(dt); }
void NullPhysics::clear() { walker_->clear(); }
void NullPhysics::componentAdded(Component& c) { walker_->componentAdded(c); }
void NullPhysics::componentRemoved(Component& c) { walker_->componentRemoved(c); }

CW_REGISTER(Rigidbody);
CW_REGISTER(BoxCollider);
CW_REGISTER(SphereCollider);
CW_REGISTER(CapsuleCollider);

} // namespace cw
