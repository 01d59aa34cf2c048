/*
 * Declares the script that answers the vehicle's contacts. Trigger callbacks start the routines,
 * the private helpers hold the steps that several of them share, and GM gives access to the
 * level's objects.
 */
#pragma once
// Contact script of the city vehicle: the tagged volumes it enters run the level's
// events (fail, car wash, passenger stops, fuel, items, gates, scripted scenes).
#include "modes/city/GMcity.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class playermode2 : public cw::Script {
public:
    static cw::Ref<playermode2> instance;  // weak: reads empty once the scene is gone

    // Used without a test for empty in nearly every branch, so it must be set before the first
    // contact.
    cw::Ref<GMcity> GM;
    // Holds at least five entries where the scripted scenes run, as they use index 4 directly.
    cw::Array<cw::ObjectRef> PASNGERPICK;
    cw::Array<cw::ObjectRef> DROPPASNGER;
    cw::Array<cw::ObjectRef> Note;  // 5 remarks
    cw::Array<cw::ObjectRef> DUMMYS;
    cw::Array<cw::ObjectRef> buscam;
    // Current entry of buscam, which CameraSwitch keeps within the array.
    int ind = 0;
    cw::ObjectRef CHARACTER;
    cw::ObjectRef screenGift, screenDiamond, screenCoin, screenHeart;
    cw::Ref<cw::AudioSource> randomSound;
    cw::Array<cw::AudioClip> audioSources;
    // Paid into totalBalance by COINS, whereas picked-up items add to TotalCash.
    int coinsCount = 0;
    cw::Ref<cw::Text> EARNCOIN, TOTALCOIN;
    cw::Ref<cw::Animator> dooranimator;
    cw::ObjectRef leve_2_dorr;
    // Goes up by one for each gift, diamond, coin or heart.
    int checkPointCount = 0;

    void awake() override;
    void onTriggerEnter(cw::ObjectRef other) override;
    void onTriggerExit(cw::ObjectRef other) override;
    void onCollisionEnter(cw::ObjectRef other) override;

    void CameraSwitch();
    void COINS();
    void noteOff();

    cw::Routine wash();
    cw::Routine pickKk(cw::ObjectRef other);
    cw::Routine pickK(cw::ObjectRef other);
    cw::Routine DROP();
    cw::Routine fadeel4();
    cw::Routine rokja();
    cw::Routine lvl();
    cw::Routine lvlss3();
    cw::Routine trueFalse(cw::ObjectRef check);

    static void describe(cw::ClassBuilder<playermode2>& c);

private:
    void item(const cw::ObjectRef& other);
    void stopAt(const cw::ObjectRef& stop);
    void openForBoarding();
    // The returned wait must be awaited by the calling routine.
    cw::WaitAwaiter walkIn(double seconds) const;
    void boarded(const cw::ObjectRef& stop) const;
    void bodyShown(bool on) const;
    void setDrag(float drag) const;
    void setKinematic(bool on) const;
    void door(const char* name, bool on) const;
};
