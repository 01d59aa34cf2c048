/*
 * Each update eases the turn x toward a target chosen from the touch state, then swings the object
 * around vehicleRoot by that many degrees. Because x persists between frames, the turn glides when
 * the target changes. The main camera's field of view is eased separately.
 */
#include "world/CameraRotate.h"

#include <algorithm>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace {
// The main camera is the camera on the object tagged "MainCamera".
cw::Camera* mainCamera(const cw::Script& s) {
    cw::ObjectRef o = s.findWithTag("MainCamera");
    if (!o) return nullptr;
    return o->getComponent<cw::Camera>().get();
}
} // namespace

void CameraRotate::update() {
    const float dt = time().deltaTime;
    const float f = std::clamp(3 * dt, 0.0f, 1.0f);
    cw::Camera* cam = mainCamera(*this);
    bool easeFov = true;

    if (input().touchCount() == 1) {
        const cw::Touch& t = input().touch(0);
        if (t.phase != cw::TouchPhase::Moved) {
            // One finger in a phase other than Moved changes neither x nor the zoom, so the orbit
            // goes on at its last rate.
            easeFov = false;
        } else {
            const float dx = std::clamp(t.deltaPosition.x, -2.0f, 2.0f);
            // At speed 5 the capped drag gives a target within 10 degrees per frame.
            x += (cameraRotateSpeed * dx - x) * f;
            if (cam) cam->fieldOfView = std::clamp(cam->fieldOfView, 50.0f, 60.0f);
        }
    } else {
        x += (cameraRotateSpeed * 0.02f - x) * f;  // slow idle turn
    }

    if (easeFov && cam) cam->fieldOfView += (60 - cam->fieldOfView) * std::clamp(dt, 0.0f, 1.0f);

    const cw::Vec3 centre = vehicleRoot->position();
    const cw::Quat turn = cw::Quat::angleAxis(x, cw::Vec3::up());
    cw::GameObject& self = gameObject();
    // Offset and rotation take the same turn, which keeps the centre at the same place in view.
    self.setPosition(centre + turn * (self.position() - centre));
    self.setRotation(turn * self.rotation());
}

void CameraRotate::describe(cw::ClassBuilder<CameraRotate>& c) {
    c.field("cameraRotateSpeed", &CameraRotate::cameraRotateSpeed)
        .field("vehicleRoot", &CameraRotate::vehicleRoot)
        .field("x", &CameraRotate::x);
}

CW_REGISTER(CameraRotate);
