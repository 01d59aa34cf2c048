/*
 * Registers the stop record with the engine and publishes it through instance, which
 * charcterMovement uses to hide the pick-point planes at level index 0.
 */
#include "modes/pickup/charcterAssignation.h"

cw::Ref<charcterAssignation> charcterAssignation::instance;

// Overwrites any earlier record without a check, so where several stops wake in one scene, the
// planes of the last one are the ones that get hidden.
void charcterAssignation::awake() { instance = this; }

void charcterAssignation::describe(cw::ClassBuilder<charcterAssignation>& c) {
    c.field("Charcters", &charcterAssignation::Charcters)
        .field("Target", &charcterAssignation::Target)
        .field("DropParkingPoint", &charcterAssignation::DropParkingPoint)
        .field("pickpoint1", &charcterAssignation::pickpoint1)
        .field("pickpoint2", &charcterAssignation::pickpoint2)
        .field("PickPointPlane1", &charcterAssignation::PickPointPlane1)
        .field("PickPointPlane2", &charcterAssignation::PickPointPlane2)
        .field("isPickPoint", &charcterAssignation::isPickPoint)
        .field("isDropPoint", &charcterAssignation::isDropPoint)
        .field("ParkingNo", &charcterAssignation::ParkingNo)
        .staticField("instance", &charcterAssignation::instance);
}

CW_REGISTER(charcterAssignation);
