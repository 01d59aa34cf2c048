#pragma once
// Analytics start-up: asks the service to check its platform dependencies once per
// launch and logs the launch event when they are there.
#include "platform/Script.h"

class int_inl : public cw::Script {
public:
    void start() override;
};
