#pragma once
// Level manager of the off-road scene: sets the chosen level and vehicle up, offers
// the driving screen's buttons and runs the endings the vehicle's contact script asks for.
// What it shares with the mode-3 manager lives in OffroadLevelBase.
#include <string>

#include "modes/offroad/OffroadLevelBase.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"

class Gameplay : public OffroadLevelBase {
public:
    // One-shot: set before loading "Privicypanel", cleared by the hub when it reads them.
    static bool gameplaytogarage;
    static bool gameplaytoMOODSSELECTION;

    cw::Array<cw::ObjectRef> adsPanel;
    cw::ObjectRef musicstopbtn, musicplaybtn;
    cw::Material road;  // the road material; shows `mainroad` or `snow`
    cw::Sprite mainroad, snow;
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

    // These add ads to the shared versions.
    void Pause();
    void resume();
    void Retsart();

    void startbtn();
    void Home();
    void controlchange();
    void buttonfunction(std::string button);
    void doorclosee();
    void drop();
    void terraintexturechange();
    void Complete();
    void fail() override;

    cw::Routine dooorClosee();
    cw::Routine droopp();
    cw::Routine imageeeeeeWaste();
    cw::Routine loadddd();

    static void describe(cw::ClassBuilder<Gameplay>& c);

protected:
    int& levelNo() const override;
    bool& toGarageFlag() const override { return gameplaytogarage; }
    bool& toModesFlag() const override { return gameplaytoMOODSSELECTION; }
};
