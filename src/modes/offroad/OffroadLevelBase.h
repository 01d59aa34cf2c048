#pragma once
// What the off-road level managers (`Gameplay` and its mode-3 variant
// `Gameplay3_Lumbrix`) have in common: the scene objects both drive, the level-4
// opening, cut-scenes, speed and drag buttons, leaving the level. Each manager
// adds its own fields and writes its own versions of what differs; a manager
// registers the shared pieces with `describeShared` and its own in `describe`.
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class OffroadLevelBase : public cw::Script {
public:
    cw::Array<cw::ObjectRef> panels;  // 0 pause, 1 failed, 2 complete
    cw::Array<cw::ObjectRef> Level;
    cw::Array<cw::ObjectRef> Instruction;
    cw::Array<cw::ObjectRef> particls;
    cw::Array<cw::ObjectRef> l_8cams;
    cw::Array<cw::ObjectRef> camskip;
    cw::Array<cw::ObjectRef> player;  // indexed by the garage's choice
    cw::Array<cw::ObjectRef> defaltsped, Speedbost;
    cw::ObjectRef startPositins;  // child n: start pose of level n
    cw::ObjectRef ui, rcccam, INFO, startbtnnn, skipbtn, LoadingL, lossimage, fade, fuelpanel;
    cw::ObjectRef l8fade, l8sound, l81st, l82nd, POPULATIONL8, EXTRAL_8;
    cw::ObjectRef FADESHUTTER;
    // Switched only by the vehicle's contact script.
    cw::ObjectRef doorclosebtn, dropdoorclosebtn, imagefilling, L2CAM, cam_6, L8CAM, l__9cam, l9, caml101, cam102;
    cw::ObjectRef maintexture, deserttexture, terraintexture, rockterrain, rocktern2;
    cw::ObjectRef snowpart;
    cw::Material skysnow;  // the snow level's skybox
    cw::Ref<cw::Animator> TREEL2, TREEL03;
    cw::Ref<cw::Animator> FUELimagebar;
    cw::Ref<cw::Camera> mycamera;
    cw::Ref<cw::AudioSource> horn;
    cw::Array<cw::AudioClip> hornclip;

    void INFORMATOIN();
    void INFOOK();
    void Pause();
    void resume();
    void DAP();
    void Retsart();
    void reee();
    void Next();
    void togarage();
    void GAMEPLAYTOMODE();
    void skip();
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
    void quality();
    // The contact script's "Fail" volume ends the level through this.
    virtual void fail() = 0;
    // Called by the contact script with the trigger and the length of its cut-scene.
    void levelanimation(cw::ObjectRef other, float time);

    cw::Routine l_88();
    cw::Routine Loading();
    cw::Routine garagee();
    cw::Routine GOMODE();
    virtual cw::Routine skipppp();
    cw::Routine levelanimationCorontine(cw::ObjectRef other, float time);

    // The selected vehicle and its drag.
    cw::ObjectRef vehicle() const;
    void setDrag(float drag) const;

    // Registers what every off-road manager shares, under the same names.
    // `&T::` picks a manager's own version where it writes one.
    template <class T>
    static void describeShared(cw::ClassBuilder<T>& c);

protected:
    // Where the variant keeps its level number, and which flags it leaves for the hub.
    virtual int& levelNo() const = 0;
    virtual bool& toGarageFlag() const = 0;
    virtual bool& toModesFlag() const = 0;

    // Raises the level and reloads this scene; false on the last level.
    bool nextLevel();

private:
    void setSpeed(float maxSpeed, float torque, bool defaultShown);
};

template <class T>
void OffroadLevelBase::describeShared(cw::ClassBuilder<T>& c) {
    c.field("panels", &T::panels).field("Level", &T::Level).field("Instruction", &T::Instruction)
        .field("particls", &T::particls).field("l_8cams", &T::l_8cams).field("camskip", &T::camskip)
        .field("player", &T::player).field("defaltsped", &T::defaltsped).field("Speedbost", &T::Speedbost)
        .field("startPositins", &T::startPositins).field("ui", &T::ui).field("rcccam", &T::rcccam)
        .field("INFO", &T::INFO).field("startbtnnn", &T::startbtnnn).field("skipbtn", &T::skipbtn)
        .field("LoadingL", &T::LoadingL).field("lossimage", &T::lossimage).field("fade", &T::fade)
        .field("fuelpanel", &T::fuelpanel).field("l8fade", &T::l8fade).field("l8sound", &T::l8sound)
        .field("l81st", &T::l81st).field("l82nd", &T::l82nd).field("POPULATIONL8", &T::POPULATIONL8)
        .field("EXTRAL_8", &T::EXTRAL_8).field("FADESHUTTER", &T::FADESHUTTER)
        .field("doorclosebtn", &T::doorclosebtn).field("dropdoorclosebtn", &T::dropdoorclosebtn)
        .field("imagefilling", &T::imagefilling).field("L2CAM", &T::L2CAM).field("cam_6", &T::cam_6)
        .field("L8CAM", &T::L8CAM).field("l__9cam", &T::l__9cam).field("l9", &T::l9).field("caml101", &T::caml101)
        .field("cam102", &T::cam102).field("maintexture", &T::maintexture).field("deserttexture", &T::deserttexture)
        .field("terraintexture", &T::terraintexture).field("rockterrain", &T::rockterrain)
        .field("rocktern2", &T::rocktern2).field("snowpart", &T::snowpart).field("skysnow", &T::skysnow)
        .field("TREEL2", &T::TREEL2).field("TREEL03", &T::TREEL03).field("FUELimagebar", &T::FUELimagebar)
        .field("mycamera", &T::mycamera).field("horn", &T::horn).field("hornclip", &T::hornclip)
        .op("INFORMATOIN", &T::INFORMATOIN).op("INFOOK", &T::INFOOK).op("Pause", &T::Pause)
        .op("resume", &T::resume).op("DAP", &T::DAP).op("Retsart", &T::Retsart).op("reee", &T::reee)
        .op("Next", &T::Next).op("togarage", &T::togarage).op("GAMEPLAYTOMODE", &T::GAMEPLAYTOMODE)
        .op("skip", &T::skip).op("FIVEHUMD", &T::FIVEHUMD).op("sevenHUMD", &T::sevenHUMD)
        .op("tenhundrd", &T::tenhundrd).op("Up", &T::Up).op("own", &T::own).op("X2", &T::X2)
        .op("speedboost2", &T::speedboost2).op("speedboost3", &T::speedboost3).op("default1", &T::default1)
        .op("default2", &T::default2).op("default3", &T::default3).op("quality", &T::quality)
        .op("fail", &T::fail)
        .template op<cw::ObjectRef, float>("levelanimation", &T::levelanimation)
        .template routine<cw::ObjectRef, float>("levelanimationCorontine", &T::levelanimationCorontine)
        .routine("l_88", &T::l_88).routine("Loading", &T::Loading).routine("garagee", &T::garagee)
        .routine("GOMODE", &T::GOMODE).routine("skipppp", &T::skipppp);
}
