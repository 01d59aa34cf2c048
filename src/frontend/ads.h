#pragma once
// Banner switch: the custom top-left banner while its object is on, the top banner
// while it is off.
#include "platform/Script.h"

class ads : public cw::Script {
public:
    void onEnable() override;
    void onDisable() override;
};
