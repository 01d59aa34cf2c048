#pragma once
// Mode screen of the route code base: route driving, parking, mode-3 off-road and
// city, each opening its level list and logging an analytics event.
#include <string>

#include "platform/Components.h"
#include "platform/Script.h"

class Modeselection1_Lumbrix : public cw::Script {
public:
    cw::ObjectRef MSP;
    cw::ObjectRef LSP, LSS;
    cw::ObjectRef LSPP, parkingscript;
    cw::ObjectRef mode3_level_selection;
    cw::ObjectRef level_selection_mode4;
    cw::ObjectRef vehical_selection_pnl, modeselection_pnl;
    cw::ObjectRef slider;  // carries the intro animator of the mode cards
    cw::Array<cw::ObjectRef> Profile_Pic, Flag_pic;
    cw::Ref<cw::Text> EarningTxt, user_name;

    void start() override;
    void update() override;

    void Driving();
    void Parking();
    void mode3_off_road();
    void mode4_city();
    void LevelVBack();
    void EventCall(std::string eventToCall);
    cw::Routine sliderr();

    static void describe(cw::ClassBuilder<Modeselection1_Lumbrix>& c);
};
