#pragma once
// Four direction arrows lit one after another, for as long as the object is active.
#include "platform/Ref.h"
#include "platform/Script.h"

class Arrow : public cw::Script {
public:
    cw::ObjectRef one, two, three, four;
    float speed = 0;  // seconds each arrow stays lit

    void start() override;
    void onDisable() override;
    cw::Routine Blink();

    static void describe(cw::ClassBuilder<Arrow>& c);
};
