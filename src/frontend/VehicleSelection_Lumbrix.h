#pragma once
// Garage panel of "MainMenu": step through the vehicles, buy them with cash, pick one.
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class VehicleSelection_Lumbrix : public cw::Script {
public:
    // Vehicle shown and chosen; every mode indexes its player vehicles with it.
    static int _index;

    cw::Array<cw::ObjectRef> Panel;
    cw::Array<cw::ObjectRef> Vehicle;
    cw::Array<cw::ObjectRef> Spec;
    cw::Array<cw::ObjectRef> price_tag;
    // Per vehicle, optional: what only a vehicle not yet owned shows on its price tag (padlock,
    // buy and free buttons). The tag itself stays shown for an owned vehicle, its price empty.
    cw::Array<cw::ObjectRef> buy_pnl;
    cw::Array<int> VehiclePrice;
    cw::ObjectRef next_button;
    cw::Ref<cw::Text> EarningTxt;
    cw::Ref<cw::Text> user_name;
    cw::Ref<cw::Text> price;
    cw::Array<cw::ObjectRef> Profile_Pic;
    cw::Array<cw::ObjectRef> Flag_pic;
    cw::ObjectRef MainMenuPanel;
    cw::ObjectRef modeselection_pnl;
    cw::ObjectRef garage_pnls;

    void start() override;
    void update() override;

    void Left();
    void Right();
    void Buy();
    void Ok();
    void SelectVehicle();
    void Back();
    void Home();
    void skp();
    void ad();
    void SetVehicle();

    static void describe(cw::ClassBuilder<VehicleSelection_Lumbrix>& c);
};
