#pragma once
// Level manager of the off-road scene: sets the chosen level and vehicle up, offers
// the driving screen's buttons and runs the endings the vehicle's contact script asks for.
#include <string>

#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"

class Gameplay : public cw::Script {
public:
    // One-shot: set before loading "Privicypanel", cleared by the hub when it reads them.
    static bool gameplaytogarage;
    static bool gameplaytoMOODSSELECTION;

    cw::Array<cw::ObjectRef> panels;  // 0 pause, 1 failed, 2 complete
    cw::Array<cw::ObjectRef> Level;
    cw::Array<cw::ObjectRef> Instruction;
    cw::Array<cw::ObjectRef> adsPanel;
    cw::Array<cw::ObjectRef> particls;
    cw::Array<cw::ObjectRef> l_8cams;
    cw::Array<cw::ObjectRef> camskip;
    cw::Array<cw::ObjectRef> player;
    cw::Array<cw::ObjectRef> defaltsped, Speedbost;
    cw::ObjectRef startPositins;  // child n: start pose of level n
    cw::ObjectRef ui, rcccam, INFO, startbtnnn, skipbtn, LoadingL, lossimage, fade, fuelpanel;
    cw::ObjectRef musicstopbtn, musicplaybtn;
    cw::ObjectRef l8fade, l8sound, l81st, l82nd, POPULATIONL8, EXTRAL_8;
    cw::ObjectRef FADESHUTTER;
    // Switched only by the vehicle's contact script.
    cw::ObjectRef doorclosebtn, dropdoorclosebtn, imagefilling, L2CAM, cam_6, L8CAM, l__9cam, l9, caml101, cam102;
    cw::ObjectRef maintexture, deserttexture, terraintexture, rockterrain, rocktern2;
    cw::ObjectRef snowpart;
    cw::Material road;             // the road material; shows `mainroad` or `snow`
    cw::Sprite mainroad, snow;
    cw::Material skysnow;          // the snow level's skybox
    cw::Ref<cw::Animator> TREEL2, TREEL03;
    cw::Ref<cw::Animator> FUELimagebar;
    cw::Ref<cw::Camera> mycamera;
    cw::Ref<cw::AudioSource> horn;
    cw::Array<cw::AudioClip> hornclip;
    cw::Ref<cw::AudioSource> congratsound;
    cw::Ref<cw::AudioSource> musicplay;
    cw::Array<cw::AudioClip> audios;
    int musicL = 0;
    bool arrowcontrol = true;
    cw::Ref<cw::Image> steringimage;
    cw::Array<cw::Sprite> steringSprites;
    cw::Ref<cw::Image> MenuProfileImage;
    cw::Array<cw::Sprite> Picture;
    cw::Ref<cw::Text> Nameholder;
    cw::Ref<cw::Text> faildistance;
    cw::Array<cw::Sprite> flagsprit;
    cw::Ref<cw::GearButton> scroller;
    cw::Ref<cw::Image> driveBtn, reverseBtn;
    cw::Sprite driveSprite, driveSpieActive, reverseSprite, reverseSpriteActive;

    void start() override;
    void update() override;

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
    void controlchange();
    void buttonfunction(std::string button);
    void doorclosee();
    void drop();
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
    void terraintexturechange();
    void quality();
    void Complete();
    void fail();
    void levelanimation(cw::ObjectRef other, float time);

    cw::Routine l_88();
    cw::Routine dooorClosee();
    cw::Routine droopp();
    cw::Routine imageeeeeeWaste();
    cw::Routine Loading();
    cw::Routine loadddd();
    cw::Routine garagee();
    cw::Routine GOMODE();
    cw::Routine skipppp();
    cw::Routine levelanimationCorontine(cw::ObjectRef other, float time);

    static void describe(cw::ClassBuilder<Gameplay>& c);

private:
    cw::ObjectRef vehicle();
    void setVehicleDrag(float drag);
    void setSpeed(float maxSpeed, float torque, bool defaultShown);
    void hideBanner(cw::BannerPlace place);
};
