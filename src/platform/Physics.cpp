#include "platform/Physics.h"

namespace cw {

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass).field("drag", &Rigidbody::drag).field("angularDrag", &Rigidbody::angularDrag)
        .field("isKinematic", &Rigidbody::isKinematic).field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity);
}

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

CW_REGISTER(Rigidbody);
CW_REGISTER(BoxCollider);
CW_REGISTER(SphereCollider);
CW_REGISTER(CapsuleCollider);

} // namespace cw
