#pragma once
// Level manager of the parking mode: level and vehicle set-up, intro camera,
// pedals, views, panels, and the reward paid when the vehicle parks.
#include <string>

#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class GamePlay_Lumbrix : public cw::Script {
public:
    static cw::Ref<GamePlay_Lumbrix> instance_parking;  // weak: reads empty once the scene is gone

    cw::ObjectRef Ui;
    cw::ObjectRef gas, brack;
    cw::ObjectRef Youloss;
    cw::ObjectRef RccCam;
    cw::ObjectRef RCCanbves;
    cw::ObjectRef congrates;
    cw::ObjectRef loding;
    cw::Array<cw::ObjectRef> panels;  // 0 fail, 1 pause, 2 complete
    cw::Array<cw::ObjectRef> levelstwo;
    cw::Array<cw::ObjectRef> Starpos;
    cw::Array<cw::ObjectRef> Players;
    cw::Array<cw::ObjectRef> starCams;
    cw::Array<cw::ObjectRef> lastpoint;
    cw::Array<cw::ObjectRef> interiour;
    cw::Array<cw::ObjectRef> bushmeshh;
    cw::Ref<cw::Text> TotalCoins;
    cw::ObjectRef Heart1, Heart2, Heart3;
    cw::Ref<cw::AudioSource> EMoJI;
    cw::ObjectRef enggen_btn;

    int failcount = 0;
    int numbers = 0;
    int Conter = 0;

    void awake() override;

    void StartEngineClick();
    void Rceup();
    void RceDown();
    void brkup();
    void brkDown();
    void Pause();
    void Resume();
    void HAP();
    void Fail();
    void Complete();
    void Next();
    void Restart();
    void Home();
    void Count();
    void Dragsss();
    void streeng();
    void button();
    void tilt();
    void SWitchCtrl(int conter);
    void SWitchCtrl_2();
    void EventCall(std::string eventToCall);
    void ad();
    void larg_on();
    void banner_on();

    cw::Routine LecelDly();
    cw::Routine animat();
    cw::Routine C_Dly();
    cw::Routine DlayNext();
    cw::Routine RestartDlay();
    cw::Routine Hdly();
    cw::Routine drags();

    // The chosen vehicle's body mesh shown (exterior) or its interior view (interior).
    void showInterior(bool inside);

    static void describe(cw::ClassBuilder<GamePlay_Lumbrix>& c);

private:
    void hideWindows();  // panels 0 to 2
};
