#pragma once
// Level manager of the route driving mode: level and bus set-up, the banked and
// counted cash, controls, panels, completion and leaving the level.
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class Gamemanger_Lumbrix : public cw::Script {
public:
    static cw::Ref<Gamemanger_Lumbrix> instance;  // weak: reads empty once the scene is gone

    cw::Array<cw::ObjectRef> panels;  // 0 fail, 1 pause, 2 complete
    cw::Array<cw::ObjectRef> Players;
    cw::Array<cw::ObjectRef> levels;
    cw::Array<cw::ObjectRef> Starpos;
    cw::Array<cw::ObjectRef> Inspnl;
    // Stop content the buses' contact script uses: filled at set-up from the stop
    // rows of the levels (`RouteStop`), numbered in level order.
    cw::Array<cw::ObjectRef> Pasengers;
    cw::Array<cw::ObjectRef> MIDPOS;
    cw::Array<cw::ObjectRef> OtherParking;
    cw::ObjectRef UI;
    cw::ObjectRef Rcc_Cam;
    cw::Ref<cw::AudioSource> Door_Sound;
    cw::Array<cw::ObjectRef> plyar_mesh;
    cw::ObjectRef LODING;
    cw::ObjectRef UI1;
    cw::ObjectRef congrats;
    cw::Array<cw::ObjectRef> controal_select_img;
    cw::Ref<cw::Text> coins;
    cw::Ref<cw::Text> MainCoin;
    float LerpSpeed = 0;
    float ScoreBonus = 0;
    float TotalScoreBonus = 0;
    int Conter = 0;

    void awake() override;
    void fixedUpdate() override;

    void Fail();
    void Pause();
    void Resume();
    void HAP();
    void Complete();
    void Next();
    void Restart();
    void Home();
    void Insok();
    void Ins_on();
    void SWitchCtrl(int conter);
    void SWitchCtrl_2();
    void streeng();
    void button();
    void tilt();
    void Dragsss();
    void ad();
    void larg_on();
    void banner_on();

    cw::Routine fDly();
    cw::Routine CDly();
    cw::Routine NDlay();
    cw::Routine RDly();
    cw::Routine HDly();
    cw::Routine drags();

    static void describe(cw::ClassBuilder<Gamemanger_Lumbrix>& c);

private:
    void fillStopTables();
    void hidePanels();    // panels 0 to 2
    void hideBuses();
    void setBusesKinematic(bool on);
};
