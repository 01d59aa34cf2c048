#pragma once
// The start scene's timer: first link of the launch chain.
#include "platform/Script.h"

class NewBehaviourScript : public cw::Script {
public:
    void start() override;
    cw::Routine Dlay();

    static void describe(cw::ClassBuilder<NewBehaviourScript>& c);
};
