/*
 * Each update moves the object toward Way[count], blends its rotation toward that point's own
 * rotation, and then tests for arrival. Arriving advances count by at most one point per frame;
 * arriving at the last one ends the walk.
 */
#include "world/passengerpath.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

void passengerpath::update() {
    // An empty list, an index out of range or an unset point ends the walk without touching
    // start_point.
    if (count < 0 || count >= Way.size() || !Way[count]) {
        gameObject().setActive(false);
        return;
    }
    cw::GameObject& self = gameObject();
    const cw::ObjectRef point = Way[count];
    const float dt = time().deltaTime;

    const cw::Vec3 here = self.position();
    const cw::Vec3 gap = point->position() - here;
    const float step = walingSpeed * dt;
    const float len = gap.length();
    // Landing exactly on the point when it is within one step prevents overshoot and a division by
    // zero length.
    self.setPosition(len <= step ? point->position() : here + gap * (step / len));

    self.setRotation(cw::slerp(self.rotation(), point->rotation(), std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));

    if (cw::distance(self.position(), point->position()) <= Distance) {
        if (count < Way.size() - 1) {
            ++count;
        } else {
            start_point->setActive(false);
            self.setActive(false);
        }
    }
}

void passengerpath::describe(cw::ClassBuilder<passengerpath>& c) {
    c.field("walingSpeed", &passengerpath::walingSpeed)
        .field("rotationSpeed", &passengerpath::rotationSpeed)
        .field("Distance", &passengerpath::Distance)
        .field("Way", &passengerpath::Way)
        .field("count", &passengerpath::count)
        .field("start_point", &passengerpath::start_point);
}

CW_REGISTER(passengerpath);
