#pragma once
// Banner switch: back to the top banner when its object goes off.
#include "platform/Script.h"

class adss : public cw::Script {
public:
    void onDisable() override;
};
