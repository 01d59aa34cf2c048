/*
 * Picks the camera that draws by depth, then by which came on last. refreshOn() numbers a camera
 * from a shared counter, and drawingCamera() settles ties by those numbers, so it must run when a
 * camera's enabled or active state changes.
 */
#include "platform/CameraChoice.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

namespace {
uint64_t nextSwitchOn = 0;
}

void Camera::setEnabled(bool on) {
    Component::setEnabled(on);
    refreshOn();
}

void Camera::refreshOn() {
    bool now = enabled() && attached() && gameObject().activeInHierarchy();
    // Only going from off to on takes a new number; refreshing a camera already on keeps its rank.
    if (now && !switch_.on) switch_.order = ++nextSwitchOn;
    switch_.on = now;
}

void refreshCameras(GameObject& obj) {
    for (const auto& c : obj.components())
        if (auto* cam = dynamic_cast<Camera*>(c.get())) cam->refreshOn();
}

Ref<Camera> drawingCamera(const World& world) {
    Camera* best = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (!cam || !cam->enabled()) continue;
            if (!best || cam->depth > best->depth ||
                (cam->depth == best->depth && cam->switchedOnOrder() > best->switchedOnOrder()))
                best = cam;
        }
    });
    return best ? Ref<Camera>(best) : Ref<Camera>();
}

} // namespace cw
