/*
 * Ties the vehicle, camera, path and minimap components to the reflection registry: each
 * describe() pairs field names with members, and the CW_REGISTER lines at the end enter the
 * classes. The one piece of logic is PathContainer, which serves its points from an explicit list
 * or from its child objects.
 */
#include "platform/Minimap.h"
#include "platform/Vehicle.h"
#include "platform/Waypoint.h"

#include "platform/GameObject.h"

namespace cw {

// A static member, so one setting is shared by the whole program; it starts as Buttons.
ControlScheme VehicleSettings::controlScheme = ControlScheme::Buttons;

void VehicleController::describe(ClassBuilder<VehicleController>& c) {
    c.field("maxspeed", &VehicleController::maxspeed).field("maxEngineTorque", &VehicleController::maxEngineTorque)
        .field("brakeTorque", &VehicleController::brakeTorque).field("steerAngle", &VehicleController::steerAngle)
        .field("useDamage", &VehicleController::useDamage)
        .field("idleEngineSoundVolume", &VehicleController::idleEngineSoundVolume)
        .field("minEngineSoundPitch", &VehicleController::minEngineSoundPitch)
        .field("engineRunning", &VehicleController::engineRunning).field("canControl", &VehicleController::canControl);
}

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& c) {
    c.field("playerCar", &ChaseCamera::playerCar).field("TPSDistance", &ChaseCamera::TPSDistance)
        .field("TPSHeight", &ChaseCamera::TPSHeight).field("TPSOffset", &ChaseCamera::TPSOffset)
        .field("TPSAutoReverse", &ChaseCamera::TPSAutoReverse)
        .field("useOrbitInTPSCameraMode", &ChaseCamera::useOrbitInTPSCameraMode)
        .field("cameraMode", &ChaseCamera::cameraMode);
}

void GearButton::describe(ClassBuilder<GearButton>& c) { c.field("direction", &GearButton::direction); }

// An empty list means the child objects are the path. With no waypoints and three children the
// count is 3; with two waypoints and three children it is 2.
int PathContainer::pointCount() const {
    return waypoints.empty() ? gameObject().childCount() : waypoints.size();
}

// Makes the same choice as pointCount(), and the two must stay in step: i runs from 0 to
// pointCount() - 1 of whichever source is in use.
Vec3 PathContainer::point(int i) const {
    if (waypoints.empty()) return gameObject().child(i)->position();
    return waypoints[i]->position();
}

void PathContainer::describe(ClassBuilder<PathContainer>& c) { c.field("waypoints", &PathContainer::waypoints); }

void PathFollower::describe(ClassBuilder<PathFollower>& c) {
    c.field("pathContainer", &PathFollower::pathContainer).field("speed", &PathFollower::speed)
        .field("onStart", &PathFollower::onStart).field("faceDirection", &PathFollower::faceDirection)
        .field("endOperation", &PathFollower::endOperation);
}

void MinimapMarker::describe(ClassBuilder<MinimapMarker>& c) {
    c.field("icon", &MinimapMarker::icon).field("color", &MinimapMarker::color).field("size", &MinimapMarker::size);
}

CW_REGISTER(VehicleController);
CW_REGISTER(ChaseCamera);
CW_REGISTER(GearButton);
CW_REGISTER(PathContainer);
CW_REGISTER(PathFollower);
CW_REGISTER(MinimapMarker);

} // namespace cw
