#pragma once
// A checkpoint the player's vehicle passes once.
#include "platform/Ref.h"
#include "platform/Script.h"

class CheckpointsN : public cw::Script {
public:
    cw::ObjectRef second;  // shown when passed
    cw::ObjectRef Sound;   // copied at the checkpoint when passed

    void onTriggerEnter(cw::ObjectRef other) override;

    static void describe(cw::ClassBuilder<CheckpointsN>& c);
};
