#pragma once
// The city level manager. Only what the garage's stop-alignment needs is here so
// far: the vehicles of the mode, indexed by the garage's choice.
#include "platform/Array.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class GMcity : public cw::Script {
public:
    // Read (and cleared) by the menu hub; nothing in the city mode sets it.
    static bool GMcitytoMOODSSELECTION;
    cw::Array<cw::ObjectRef> player;

    static void describe(cw::ClassBuilder<GMcity>& c);
};
