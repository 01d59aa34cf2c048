#pragma once
// Level manager of the mode-3 off-road variant: level and vehicle set-up, terrain,
// the level-6 opening, control buttons with highlights, the inside-camera body
// switch, boarding and drop-off endings, completion with its fixed reward,
// failure and leaving the level.
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class Playermode3_Lumbrix;

class Gameplay3_Lumbrix : public cw::Script {
public:
    static cw::Ref<Gameplay3_Lumbrix> instance;  // weak: reads empty once the scene is gone
    // Set before leaving; no screen reads them.
    static bool gameplaytogarage;
    static bool gameplaytoMOODSSELECTION;

    cw::Array<cw::ObjectRef> panels;  // 0 pause, 1 failed, 2 complete
    cw::Array<cw::ObjectRef> Level;
    cw::Array<cw::ObjectRef> Instruction;
    cw::Array<cw::ObjectRef> particls;
    cw::Array<cw::ObjectRef> l_8cams;
    cw::Array<cw::ObjectRef> player;  // indexed by the garage's choice
    cw::Array<cw::ObjectRef> camskip;
    cw::Array<cw::ObjectRef> Speedbost, defaltsped;
    cw::Array<cw::ObjectRef> plyar_mesh;
    cw::Array<cw::ObjectRef> controal_select_img;  // 0 Buttons, 1 Tilt, 2 Wheel
    cw::ObjectRef doorclosebtn, ui, dropdoorclosebtn, fade, imagefilling, rcccam, L2CAM, cam_6;
    cw::ObjectRef LoadingL, lossimage, l8fade, l8sound, l81st, l82nd, POPULATIONL8, FADESHUTTER;
    cw::ObjectRef L8CAM, l__9cam, l9, caml101, cam102, INFO, startbtnnn, skipbtn, EXTRAL_8;
    cw::ObjectRef maintexture, deserttexture, terraintexture, rockterrain, rocktern2, snowpart;
    cw::ObjectRef fuelpanel, cows;
    cw::ObjectRef startPositins;  // child n: start pose of level n
    cw::ObjectRef midd_postion;   // child n: passenger-stop pose of level n
    cw::ObjectRef end_position;   // child n: end-stop pose of level n
    cw::Ref<cw::Animator> TREEL2, TREEL03, FUELimagebar;
    cw::Ref<cw::Camera> mycamera;
    cw::Ref<cw::AudioSource> horn;
    cw::Array<cw::AudioClip> hornclip;
    cw::Material skysnow;
    cw::Ref<cw::Text> TotalCoins;
    cw::Ref<Playermode3_Lumbrix> game;
    int Conter = 0;

    void awake() override;

    void startbtn();
    void INFORMATOIN();
    void INFOOK();
    void Pause();
    void resume();
    void DAP();
    void Retsart();
    void reee();
    void Home();
    void Next();
    void togarage();
    void GAMEPLAYTOMODE();
    void skip();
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
    void fail();
    void terraintexturechange();
    void quality();
    void FIVEHUMD();
    void sevenHUMD();
    void tenhundrd();
    void Up();
    void own();
    void X2();
    void speedboost2();
    void speedboost3();
    void default1();
    void default2();
    void default3();
    // Called by the contact script with the trigger and the length of its cut-scene.
    void levelanimation(cw::ObjectRef other, float time);

    cw::Routine l_88();
    cw::Routine dooorClosee();
    cw::Routine droopp();
    cw::Routine CDly();
    cw::Routine imageeeeeeWaste();
    cw::Routine Loading();
    cw::Routine loadddd();
    cw::Routine garagee();
    cw::Routine GOMODE();
    cw::Routine skipppp();
    cw::Routine levelanimationCorontine(cw::ObjectRef other, float time);

    // The selected vehicle, its drag, its body mesh and snapping it onto a pose.
    cw::ObjectRef vehicle() const;
    void setDrag(float drag) const;
    void bodyShown(bool on) const;
    void snapTo(const cw::ObjectRef& pose) const;

    static void describe(cw::ClassBuilder<Gameplay3_Lumbrix>& c);

private:
    void highlight(int k);
    void speed(float maxSpeed, float torque, bool boosted);
};
