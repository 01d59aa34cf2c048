#pragma once
// What the off-road vehicles' contact scripts (`Player` and its mode-3 variant
// `Playermode3_Lumbrix`) have in common: the cut-scene and event volumes, hit
// notices and the fuel panel. Each script handles its own stops and collectables
// and passes every other tag to `offroadTrigger`; it registers the shared pieces
// with `describeShared`.
#include <string>

#include "modes/offroad/OffroadLevelBase.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class OffroadContactBase : public cw::Script {
public:
    cw::Array<cw::ObjectRef> PICKPASNGER;
    cw::Array<cw::ObjectRef> Droppasnger;
    cw::Array<cw::ObjectRef> Note;  // a hit shows one of the first four; noteOff closes five
    float distance = 0;
    float height = 0;
    cw::ObjectRef screenGift;
    int coinsCount = 0;
    cw::Ref<cw::Animator> dooranimator;
    cw::Ref<cw::Text> Coins;
    cw::Ref<cw::Text> earncoin, totalcoin;
    cw::Ref<cw::Text> failearn, failtotalcoin;

    void onTriggerExit(cw::ObjectRef other) override;
    void onCollisionEnter(cw::ObjectRef other) override;

    void noteOff();

    cw::Routine trueFalse(cw::ObjectRef check);
    cw::Routine animationcam9();
    cw::Routine TREEDROP();
    cw::Routine l_6animation();
    cw::Routine L8ANIMATION();
    cw::Routine camvilage();
    cw::Routine camten();
    cw::Routine camhigh();

    template <class T>
    static void describeShared(cw::ClassBuilder<T>& c);

protected:
    // The script's `game`.
    virtual OffroadLevelBase& manager() const = 0;

    // The volumes both vehicles treat alike: "Fail", the cut-scene volumes and "fuel".
    void offroadTrigger(const std::string& tag, cw::ObjectRef other);
    // The refuelling stop once the vehicle stands in it: controls away, the filling picture, "fiilingend".
    void refuelStop(const cw::ObjectRef& other);
    void setDrag(float drag) const;
    static void disableTrigger(const cw::ObjectRef& other);

private:
    cw::Routine cameraCut(cw::ObjectRef camera, float wait, bool withSkip);
};

template <class T>
void OffroadContactBase::describeShared(cw::ClassBuilder<T>& c) {
    c.field("PICKPASNGER", &T::PICKPASNGER).field("Droppasnger", &T::Droppasnger).field("Note", &T::Note)
        .field("distance", &T::distance).field("height", &T::height).field("screenGift", &T::screenGift)
        .field("coinsCount", &T::coinsCount).field("dooranimator", &T::dooranimator).field("Coins", &T::Coins)
        .field("earncoin", &T::earncoin).field("totalcoin", &T::totalcoin).field("failearn", &T::failearn)
        .field("failtotalcoin", &T::failtotalcoin)
        .op("noteOff", &T::noteOff)
        .template routine<cw::ObjectRef>("trueFalse", &T::trueFalse)
        .routine("animationcam9", &T::animationcam9).routine("TREEDROP", &T::TREEDROP)
        .routine("l_6animation", &T::l_6animation).routine("L8ANIMATION", &T::L8ANIMATION)
        .routine("camvilage", &T::camvilage).routine("camten", &T::camten).routine("camhigh", &T::camhigh);
}
