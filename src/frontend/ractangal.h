#pragma once
// Banner switch gated by device memory (more than 2048 MB), not by ram_ok: the
// custom top-left banner while its object is on.
#include "platform/Script.h"

class ractangal : public cw::Script {
public:
    void onEnable() override;
    void onDisable() override;
};
