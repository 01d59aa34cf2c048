/*
 * Turns time spent in the volume into a filling image, then hands over to the parking view. The
 * trigger callbacks set and clear isInParkingPosition, update fills the image while it is set, and
 * a full image calls ActivateParking. From then on isReadyTostartParking blocks both the filling
 * and a second activation.
 */
#include "modes/pickup/ParkingScript.h"

#include "modes/pickup/GamePlayScript.h"
#include "platform/Physics.h"
#include "platform/World.h"

void ParkingScript::onTriggerEnter(cw::ObjectRef other) {
    if (other->tag() != "parking") return;
    isInParkingPosition = true;
    parkingImage->gameObject().setActive(true);
    GamePlayScript::instance->RCCCamera->setActive(false);
}

void ParkingScript::update() {
    if (!isInParkingPosition) return;
    if (parkingImage->fillAmount() < 1.0f && !isReadyTostartParking)
        parkingImage->setFillAmount(parkingImage->fillAmount() + time().deltaTime);
    // Tested after the addition, so the frame that fills the image also activates: 0.99 plus 0.02
    // is enough.
    if (parkingImage->fillAmount() >= 1.0f && !isReadyTostartParking) ActivateParking();
}

void ParkingScript::ActivateParking() {
    parkingImage->setFillAmount(0);
    isReadyTostartParking = true;
    auto& gp = GamePlayScript::instance;
    gp->RCCCamera->setActive(false);
    gp->ParkingCam->setActive(true);
    door->play(doorOpen);
    // A kinematic body ignores forces, which holds the vehicle still.
    gameObject().getComponent<cw::Rigidbody>()->isKinematic = true;
}

void ParkingScript::onTriggerExit(cw::ObjectRef other) {
    if (other->tag() != "parking") return;
    isInParkingPosition = false;
    // Leaving early loses the progress: after 0.6 s inside, the next visit starts from 0 again.
    parkingImage->setFillAmount(0);
    parkingImage->gameObject().setActive(false);
}

void ParkingScript::describe(cw::ClassBuilder<ParkingScript>& c) {
    c.field("isInParkingPosition", &ParkingScript::isInParkingPosition)
        .field("isReadyTostartParking", &ParkingScript::isReadyTostartParking)
        .field("door", &ParkingScript::door)
        .field("doorOpen", &ParkingScript::doorOpen)
        .field("parkingImage", &ParkingScript::parkingImage)
        .op("ActivateParking", &ParkingScript::ActivateParking);
}

CW_REGISTER(ParkingScript);
