#pragma once
// Contact script on each off-road vehicle: tagged volumes start the level's scripted
// events on the manager's objects; collectables add coins, credited when the level ends.
#include "modes/offroad/Gameplay.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class Player : public cw::Script {
public:
    static cw::Ref<Player> instance;  // weak: reads empty after the scene is gone

    cw::Ref<Gameplay> game;
    cw::Array<cw::ObjectRef> PICKPASNGER;
    cw::Array<cw::ObjectRef> Droppasnger;
    cw::Array<cw::ObjectRef> Note;  // a hit shows one of the first four; noteOff closes five
    cw::Ref<cw::Image> image;       // the vehicle's flag picture
    float distance = 0;
    float height = 0;
    cw::ObjectRef screenGift, screenDiamond, screenCoin, screenHeart;
    int coinsCount = 0;
    cw::Ref<cw::Animator> dooranimator;
    cw::Ref<cw::Text> Coins;
    cw::Ref<cw::Text> earncoin, totalcoin;
    cw::Ref<cw::Text> failearn, failtotalcoin;

    void start() override;
    void onTriggerEnter(cw::ObjectRef other) override;
    void onTriggerExit(cw::ObjectRef other) override;
    void onCollisionEnter(cw::ObjectRef other) override;

    void coins();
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

    static void describe(cw::ClassBuilder<Player>& c);

private:
    void setDrag(float drag);
    void collect(cw::ObjectRef other);
    void addCoins();
    void notice(cw::ObjectRef screen);
    void disableTrigger(cw::ObjectRef other);
    cw::Routine cameraCut(cw::ObjectRef camera, float wait, bool withSkip);
};
