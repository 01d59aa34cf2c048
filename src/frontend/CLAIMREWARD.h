#pragma once
// The privacy-policy panel of scene "Privicypanel": shown until the player accepts
// it; accepting grants the starting coins.
#include "platform/Script.h"

class CLAIMREWARD : public cw::Script {
public:
    cw::ObjectRef policypannel;
    cw::ObjectRef load;  // shown once the panel is done with

    void start() override;

    void acceptpermission();
    void close();
    cw::Routine skipPanel();
    cw::Routine acceptPanel();
    cw::Routine closePanel();

    static void describe(cw::ClassBuilder<CLAIMREWARD>& c);
};
