#pragma once
// Level intro: the driver walks to the chosen bus, the door opens and closes,
// then the drivable vehicle and the start button appear.
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class DRIVERSCENE : public cw::Script {
public:
    static cw::Ref<DRIVERSCENE> instance;

    // One element per vehicle.
    cw::Array<cw::ObjectRef> DRIVER;   // driver standing
    cw::Array<cw::ObjectRef> DRIVER2;  // driver walking
    cw::Array<cw::ObjectRef> BUSES;    // parked bus of the cut-scene
    cw::Array<cw::ObjectRef> player;   // drivable vehicle
    cw::ObjectRef fade;
    cw::ObjectRef strtbtn;
    cw::Array<cw::Ref<cw::Animator>> busAmins;
    cw::Array<cw::Ref<cw::Animator>> driveramin;

    void start() override;
    cw::Routine WalkIn();

    static void describe(cw::ClassBuilder<DRIVERSCENE>& c);
};
