#pragma once
// The city level manager: level and vehicle set-up, the level clock, controls,
// music, fuel bought with cash, completion, failure and leaving the level.
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class GMcity : public cw::Script {
public:
    // Read (and cleared) by the menu hub; nothing in the city mode sets it.
    static bool GMcitytoMOODSSELECTION;

    cw::Array<cw::ObjectRef> levels;       // child 0 of each root is its path object
    cw::Array<cw::ObjectRef> instruction;
    cw::Array<cw::ObjectRef> player;       // indexed by the garage's choice
    cw::Array<cw::ObjectRef> plyar_mesh;
    cw::Array<cw::ObjectRef> panels;       // 0 pause, 1 complete, 2 failed
    cw::Array<cw::ObjectRef> active_png;   // 0 Wheel, 1 Tilt, 2 Buttons
    cw::Array<cw::ObjectRef> full_panal;
    cw::ObjectRef startpos;                // child n: start pose of level n
    cw::ObjectRef mid_pss;                 // child n: mid-level pose of level n
    cw::Array<float> levelTime;
    float totalTime = 0;
    cw::ObjectRef path;
    cw::ObjectRef uimain, LoadingL, FADE, fade2, lossss, enignstratbtn, l_1cam;
    cw::ObjectRef Triger02, l_2scn, arow02, imageblackfuel;
    cw::ObjectRef UI, rcccamera, lowfuelimage, FUELMAIN, panchercamera, l_3scn, washmac, washmacidle;
    cw::ObjectRef leve2_end_point, lev1_end_bus;
    cw::Ref<cw::Animator> GATE01, GATE02;
    cw::Ref<cw::AudioSource> musicplay;
    cw::Array<cw::AudioClip> audios;
    int musicL = 0;
    cw::Ref<cw::AudioSource> horn;
    cw::Array<cw::AudioClip> hornclip;
    cw::Ref<cw::Text> timer;
    cw::Ref<cw::Text> EarningTxt;
    cw::Ref<cw::Image> MenuProfileImage;
    cw::Array<cw::Sprite> Picture;
    bool arrowcontrol = true;

    void awake() override;
    void update() override;

    void pause();
    void resume();
    void DAP();
    void ok();
    void com();
    void fail();
    void Count_2();
    void steering();
    void tilt();
    void buttons();
    void controlchange();
    void buttonfunction(std::string button);
    void PETROLPASY();
    void fule500();
    void fule700();
    void fule1000();
    void Up();
    void own();
    void DRAGS_LOSE();
    void inst();
    void l_1();
    void next();
    void Restart();
    void Retsart();
    void REEEE();
    void Home();
    void ad();
    void larg_on();
    void banner_on();
    void UpdateLevelTimer(float totalSeconds);

    cw::Routine delyin();
    cw::Routine dely2();
    cw::Routine CMPLETE();
    cw::Routine imageeeeeeWaste();
    cw::Routine petrolll();
    cw::Routine loadddd();
    cw::Routine LoadingLL();
    cw::Routine Loading();

    // The selected vehicle and its rigid-body drag.
    cw::ObjectRef vehicle() const;
    void setDrag(float drag) const;

    static void describe(cw::ClassBuilder<GMcity>& c);

private:
    void showCash();
    bool clockHeld() const;
    bool levelEnded = false;  // completed or failed: the clock has nothing left to time
    bool buyFuel(int price);
};
