#pragma once
// Banner switch: the custom top-left banner instead of the top one when its object
// comes on.
#include "platform/Script.h"

class largon : public cw::Script {
public:
    void onEnable() override;
};
