#include "frontend/TATARGETPOINTRGET.h"

#include <algorithm>

#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/GameObject.h"
#include "platform/World.h"

cw::Ref<TATARGETPOINTRGET> TATARGETPOINTRGET::instance;

// Registered before any script's start, so the contact script always finds it.
void TATARGETPOINTRGET::awake() { instance = this; }

void TATARGETPOINTRGET::start() { _call = false; }

void TATARGETPOINTRGET::update() {
    if (!_call) return;
    const float f = std::clamp(2 * time().deltaTime, 0.0f, 1.0f);
    cw::ObjectRef vehicle = GM->player[VehicleSelection_Lumbrix::_index];
    // The same fraction of what is left each frame: it closes in without overshooting.
    vehicle->setPosition(cw::lerp(vehicle->position(), pos->position(), f));
    vehicle->setRotation(cw::slerp(vehicle->rotation(), pos->rotation(), f));
}

void TATARGETPOINTRGET::describe(cw::ClassBuilder<TATARGETPOINTRGET>& c) {
    c.field("_call", &TATARGETPOINTRGET::_call)
        .field("GM", &TATARGETPOINTRGET::GM)
        .field("pos", &TATARGETPOINTRGET::pos)
        .staticField("instance", &TATARGETPOINTRGET::instance);
}

CW_REGISTER(TATARGETPOINTRGET);
