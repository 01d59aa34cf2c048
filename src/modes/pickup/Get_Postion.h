#pragma once
// Passing a "Pos" volume glides the vehicle camera to a fixed view for about two
// seconds, then back towards a second pose with free orbit restored.
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class Get_Postion : public cw::Script {
public:
    cw::ObjectRef Rcc_Cam;
    cw::ObjectRef Pos;
    cw::ObjectRef Re_Pos;
    bool is_Pos = false;

    void update() override;
    void onTriggerEnter(cw::ObjectRef other) override;

    void Helper();
    cw::Routine Reset_pos();

    static void describe(cw::ClassBuilder<Get_Postion>& c);
};
