/*
 * Turns the object by angle times the frame time, so 90 over a 0.02 s frame gives 1.8 degrees.
 * With no axis flag set it stays still.
 */
#include "world/Rotation.h"

#include "platform/GameObject.h"
#include "platform/World.h"

void Rotation::update() {
    const float d = angle * time().deltaTime;
    if (x)
        gameObject().rotate({d, 0, 0});
    else if (y)
        gameObject().rotate({0, d, 0});
    else if (z)
        gameObject().rotate({0, 0, d});
}

void Rotation::describe(cw::ClassBuilder<Rotation>& c) {
    c.field("x", &Rotation::x).field("y", &Rotation::y).field("z", &Rotation::z).field("angle", &Rotation::angle);
}

CW_REGISTER(Rotation);
