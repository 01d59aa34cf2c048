#pragma once
// Level manager of the mode-3 off-road variant: the off-road manager's rules
// (OffroadLevelBase) with these differences: a singleton, its own terrain table
// and level-6 opening, control buttons with highlights, the inside-camera body
// switch, its own ad buttons, boarding and drop-off on a separate door, completion
// with a fixed reward and a per-level unlock key, and fewer ads.
#include "modes/offroad/OffroadLevelBase.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Playermode3_Lumbrix;

class Gameplay3_Lumbrix : public OffroadLevelBase {
public:
    static cw::Ref<Gameplay3_Lumbrix> instance;  // weak: reads empty once the scene is gone
    // Set before leaving; no screen reads them.
    static bool gameplaytogarage;
    static bool gameplaytoMOODSSELECTION;

    cw::Array<cw::ObjectRef> plyar_mesh;
    cw::Array<cw::ObjectRef> controal_select_img;  // 0 Buttons, 1 Tilt, 2 Wheel
    cw::ObjectRef cows;
    cw::ObjectRef midd_postion;  // child n: passenger-stop pose of level n
    cw::ObjectRef end_position;  // child n: end-stop pose of level n
    cw::Ref<cw::Text> TotalCoins;
    cw::Ref<Playermode3_Lumbrix> game;
    int Conter = 0;

    void awake() override;

    void startbtn();
    void Home();
    void streeng();
    void button();
    void tilt();
    void SWitchCtrl_2();
    void Count_2();
    void ad();
    void larg_on();
    void banner_on();
    void doorclosee();
    void drop();
    void Complete();
    void fail() override;
    void terraintexturechange();

    cw::Routine dooorClosee();
    cw::Routine droopp();
    cw::Routine CDly();
    cw::Routine imageeeeeeWaste();
    cw::Routine loadddd();
    cw::Routine skipppp() override;

    // The selected vehicle's body mesh and snapping the vehicle onto a pose.
    void bodyShown(bool on) const;
    void snapTo(const cw::ObjectRef& pose) const;

    static void describe(cw::ClassBuilder<Gameplay3_Lumbrix>& c);

protected:
    int& levelNo() const override;
    bool& toGarageFlag() const override { return gameplaytogarage; }
    bool& toModesFlag() const override { return gameplaytoMOODSSELECTION; }

private:
    void highlight(int k);
};
