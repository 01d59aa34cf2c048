/*
 * Moves the camera by overlapping routines, each of which contributes one small step out and, two
 * seconds later, one small step back. While is_Pos is set, update starts another Reset_pos every
 * frame. The first routine to wake clears is_Pos, which stops new ones, and those still waiting
 * then wake in turn and carry the return glide.
 */
#include "modes/pickup/Get_Postion.h"

#include <algorithm>

#include "platform/Vehicle.h"
#include "platform/World.h"

namespace {

// Searches upwards from the given object, so Rcc_Cam must sit on or below the object that carries
// the ChaseCamera.
cw::Ref<cw::ChaseCamera> vehicleCamera(const cw::ObjectRef& inside) {
    return inside->getComponentInParent<cw::ChaseCamera>();
}

// One frame's share of the glide towards a pose.
void stepTowards(const cw::ObjectRef& cam, const cw::ObjectRef& pose, float delta) {
    // A frame of 0.02 s covers 6 percent of the remaining distance, so the glide slows as it nears
    // the pose. The clamp keeps a frame longer than a third of a second from overshooting.
    float t = std::clamp(delta * 3.0f, 0.0f, 1.0f);
    cam->setPosition(cw::lerp(cam->position(), pose->position(), t));
    cam->setRotation(cw::slerp(cam->rotation(), pose->rotation(), delta * 3.0f));
}

} // namespace

void Get_Postion::onTriggerEnter(cw::ObjectRef other) {
    if (other->tag() != "Pos") return;
    is_Pos = true;
    auto chase = vehicleCamera(Rcc_Cam);
    chase->useOrbitInTPSCameraMode = false;
    chase->resetOrbit();
    // The volume is used up, so it can start the glide just once.
    destroy(other);
}

void Get_Postion::update() {
    if (is_Pos) startRoutine(Reset_pos(), "Reset_pos");
}

void Get_Postion::Helper() { startRoutine(Reset_pos(), "Reset_pos"); }

cw::Routine Get_Postion::Reset_pos() {
    stepTowards(Rcc_Cam, Pos, time().deltaTime);
    co_await cw::waitSeconds(2);
    // deltaTime is read again after the wait, so the step fits the frame that resumes.
    stepTowards(Rcc_Cam, Re_Pos, time().deltaTime);
    is_Pos = false;
    // The orbit-reset request is a one-shot call on this camera, so there is nothing to clear.
    vehicleCamera(Rcc_Cam)->useOrbitInTPSCameraMode = true;
}

void Get_Postion::describe(cw::ClassBuilder<Get_Postion>& c) {
    c.field("Rcc_Cam", &Get_Postion::Rcc_Cam)
        .field("Pos", &Get_Postion::Pos)
        .field("Re_Pos", &Get_Postion::Re_Pos)
        .field("is_Pos", &Get_Postion::is_Pos)
        .op("Helper", &Get_Postion::Helper)
        .routine("Reset_pos", &Get_Postion::Reset_pos);
}

CW_REGISTER(Get_Postion);
