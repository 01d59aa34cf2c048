#pragma once
// Coin collector: counts "cash" pick-ups into its own saved counter.
#include "platform/Components.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class COINS : public cw::Script {
public:
    cw::Ref<cw::Text> cashamount;
    int currentcash = 0;

    void start() override;
    void onTriggerEnter(cw::ObjectRef other) override;

    static void describe(cw::ClassBuilder<COINS>& c);
};
