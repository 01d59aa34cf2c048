#pragma once
// The record on a stop volume: who waits there, its heading marker and its kind.
#include "platform/Array.h"
#include "platform/Reflection.h"
#include "platform/Script.h"
#include "platform/Waypoint.h"

class charcterAssignation : public cw::Script {
public:
    // The record set up last; the shared stop markers are taken from it.
    static cw::Ref<charcterAssignation> instance;

    cw::Array<cw::Ref<cw::PathFollower>> Charcters;
    cw::ObjectRef Target;
    cw::ObjectRef DropParkingPoint;
    cw::ObjectRef pickpoint1;
    cw::ObjectRef pickpoint2;
    cw::ObjectRef PickPointPlane1;
    cw::ObjectRef PickPointPlane2;
    bool isPickPoint = false;
    bool isDropPoint = false;
    int ParkingNo = 0;

    void awake() override;

    static void describe(cw::ClassBuilder<charcterAssignation>& c);
};
