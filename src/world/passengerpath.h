#pragma once
// A walker that steps along a list of points, then switches itself off.
#include "platform/Array.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class passengerpath : public cw::Script {
public:
    float walingSpeed = 0;    // units per second
    float rotationSpeed = 0;  // fraction of the turn per second
    float Distance = 0;       // arrival radius
    cw::Array<cw::ObjectRef> Way;
    int count = 0;            // current target point
    cw::ObjectRef start_point;

    void update() override;

    static void describe(cw::ClassBuilder<passengerpath>& c);
};
