#pragma once
// Contact script of the mode-3 off-road vehicle: the off-road vehicle's rules
// (OffroadContactBase) with these differences: stops snap the vehicle onto the
// level's poses and show its body, the door is a separate object, collectables
// show no notice and there is no gift, the credit is a fixed 500; it also cycles
// the bus cameras.
#include "modes/offroad/OffroadContactBase.h"
#include "modes/offroad3/Gameplay3_Lumbrix.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Playermode3_Lumbrix : public OffroadContactBase {
public:
    static cw::Ref<Playermode3_Lumbrix> instance;  // weak: reads empty once the scene is gone

    cw::Ref<Gameplay3_Lumbrix> game;
    cw::Array<cw::ObjectRef> buscam;  // 1 is the inside view
    int ind = 0;
    cw::ObjectRef Door;
    // Kept for the scene; nothing in this mode reads them: distance, height,
    // screenGift, failearn, failtotalcoin.

    void awake() override;
    void onTriggerEnter(cw::ObjectRef other) override;

    void coins();
    void CameraSwitch();
    void chnage();
    void chnage_cam_ontrigger(int cam);
    void increament(int cam);

    cw::Routine pasgener1();
    cw::Routine droppp();
    cw::Routine fiilingend();
    cw::Routine commmmmp();

    static void describe(cw::ClassBuilder<Playermode3_Lumbrix>& c);

protected:
    OffroadLevelBase& manager() const override { return *game; }

private:
    void bodyShown(bool on) const;
    void snapTo(const cw::ObjectRef& poses) const;
    void collect(const cw::ObjectRef& other);
};
