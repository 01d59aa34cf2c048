#pragma once
// Contact script of the mode-3 off-road vehicle: the tagged volumes it enters run the
// level's events (fail, passenger and drop-off stops, refuelling and completion
// stops, cut-scenes, collectables, the fuel panel); it also cycles the bus cameras.
#include "modes/offroad3/Gameplay3_Lumbrix.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class Playermode3_Lumbrix : public cw::Script {
public:
    static cw::Ref<Playermode3_Lumbrix> instance;  // weak: reads empty once the scene is gone

    cw::Ref<Gameplay3_Lumbrix> game;
    cw::Array<cw::ObjectRef> PICKPASNGER, Droppasnger;  // per level
    cw::Array<cw::ObjectRef> Note;                      // 5 hit notices
    cw::Array<cw::ObjectRef> buscam;                    // 1 is the inside view
    int ind = 0;
    cw::ObjectRef Door;
    cw::Ref<cw::Animator> dooranimator;
    int coinsCount = 0;
    cw::Ref<cw::Text> Coins, earncoin, totalcoin;
    // Kept for the scene; nothing in this mode reads them.
    float distance = 0, height = 0;
    cw::ObjectRef screenGift;
    cw::Ref<cw::Text> failearn, failtotalcoin;

    void awake() override;
    void onTriggerEnter(cw::ObjectRef other) override;
    void onTriggerExit(cw::ObjectRef other) override;
    void onCollisionEnter(cw::ObjectRef other) override;

    void coins();
    void CameraSwitch();
    void chnage();
    void chnage_cam_ontrigger(int cam);
    void increament(int cam);
    void noteOff();

    cw::Routine trueFalse(cw::ObjectRef check);
    cw::Routine pasgener1();
    cw::Routine droppp();
    cw::Routine fiilingend();
    cw::Routine commmmmp();
    cw::Routine animationcam9();
    cw::Routine TREEDROP();
    cw::Routine l_6animation();
    cw::Routine L8ANIMATION();
    cw::Routine camvilage();
    cw::Routine camten();
    cw::Routine camhigh();

    static void describe(cw::ClassBuilder<Playermode3_Lumbrix>& c);

private:
    void setDrag(float drag) const;
    void bodyShown(bool on) const;
    void snapTo(const cw::ObjectRef& poses) const;
    void collect(const cw::ObjectRef& other);
    cw::Routine cutScene(cw::ObjectRef camera, float wait, bool skipButton);
};
