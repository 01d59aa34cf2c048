#pragma once
// Level manager of the maze scene: a destination view, then a drive against the
// level clock; the vehicle's contact script reports the finish.
#include <string>

#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"

class Mazemode : public cw::Script {
public:
    // One-shot: set after the last level, cleared by the hub when it reads it.
    static bool MazemodetoMOODSSELECTION;

    cw::Array<cw::ObjectRef> levelz;
    cw::Array<cw::ObjectRef> player;
    cw::Array<cw::ObjectRef> Destinationcameras;
    cw::Array<cw::ObjectRef> PANELS;  // 0 pause, 1 complete, 2 failed
    cw::ObjectRef startpos;           // child n: start pose of level n
    cw::Array<float> levelTime;
    float totalTime = 0;
    cw::Ref<cw::Text> timer;
    cw::ObjectRef fade;
    cw::ObjectRef strtbtn;
    cw::ObjectRef ui;
    cw::ObjectRef LOAD;
    cw::ObjectRef fullscncamera, fullviewimage;
    cw::ObjectRef IMAGE1, IMAGE2, IMAGE3;
    cw::ObjectRef bomb, BTN;
    cw::ObjectRef lossss;
    // Switched by the vehicle's contact script.
    cw::ObjectRef WORNGIMAGE, tutrioalimage, rcccamera;
    cw::Ref<cw::Animator> SHUTTERGATE;
    cw::Array<cw::Sprite> flagsprit;
    cw::Ref<cw::GearButton> scroller;
    cw::Ref<cw::Image> driveBtn, reverseBtn;
    cw::Sprite driveSprite, driveSpieActive, reverseSprite, reverseSpriteActive;
    cw::Ref<cw::AudioSource> musicplay;
    cw::Array<cw::AudioClip> audios;
    int musicL = 0;
    cw::Ref<cw::AudioSource> horn;
    cw::Array<cw::AudioClip> hornclip;
    cw::Ref<cw::Image> MenuProfileImage;
    cw::Array<cw::Sprite> Picture;
    cw::Ref<cw::Text> Nameholder;
    cw::Ref<cw::Image> steringimage;
    cw::Array<cw::Sprite> steringSprites;
    bool arrowcontrol = true;

    void start() override;
    void update() override;

    void Pause();
    void resume();
    void DAP();
    void Camerachange();
    void cambtn2();
    void ok();
    void Up();
    void Down();
    void controlchange();
    void buttonfunction(std::string button);
    void Restart();
    void next();
    void HOME();
    void fail();
    void com();
    void UpdateLevelTimer(float totalSeconds);

    cw::Routine delycamera();
    cw::Routine camerabtn();
    cw::Routine imageeeeeeWaste();
    cw::Routine CMPLETE();
    cw::Routine LoadingLL();

    static void describe(cw::ClassBuilder<Mazemode>& c);

private:
    bool levelEnded = false;  // completed or failed: the clock has nothing left to time
    cw::ObjectRef vehicle();
    void setVehicleDrag(float drag);
    void hideBottomBanner();

};
