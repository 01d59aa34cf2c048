#pragma once
// A simple parking bay on the vehicle: one second in a "parking" volume switches
// to the parking camera, opens the door and freezes the vehicle, once per scene.
#include <string>

#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Script.h"

class ParkingScript : public cw::Script {
public:
    bool isInParkingPosition = false;
    bool isReadyTostartParking = false;
    cw::Ref<cw::Animator> door;
    std::string doorOpen = "DoorOpen";
    cw::Ref<cw::Image> parkingImage;

    void update() override;
    void onTriggerEnter(cw::ObjectRef other) override;
    void onTriggerExit(cw::ObjectRef other) override;

    void ActivateParking();

    static void describe(cw::ClassBuilder<ParkingScript>& c);
};
