#pragma once
// Glides the chosen city vehicle onto a target pose while the city contact script asks for it.
#include "modes/city/GMcity.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class TATARGETPOINTRGET : public cw::Script {
public:
    static cw::Ref<TATARGETPOINTRGET> instance;

    bool _call = true;  // set by the city contact script; cleared at set-up
    cw::Ref<GMcity> GM;
    cw::ObjectRef pos;  // target point

    void awake() override;
    void start() override;
    void update() override;

    static void describe(cw::ClassBuilder<TATARGETPOINTRGET>& c);
};
