#pragma once
// Contact script on each parking-mode vehicle: the goal volume completes the
// level, the third obstacle hit loses it.
#include "modes/parking/GamePlay_Lumbrix.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"

class Player_Lumbrix : public cw::Script {
public:
    static cw::Ref<Player_Lumbrix> plyerr_instance;  // weak: reads empty once the scene is gone

    cw::Ref<GamePlay_Lumbrix> game;
    cw::ObjectRef endcam;

    void awake() override;
    void onTriggerEnter(cw::ObjectRef other) override;
    void onCollisionEnter(cw::ObjectRef other) override;

    cw::Routine EnterDly(cw::ObjectRef other);
    cw::Routine YOULossDly();

    static void describe(cw::ClassBuilder<Player_Lumbrix>& c);

    static constexpr double kKnockGrace = 1.5;  // scaled seconds after a heart is lost

private:
    void endView();
    double lastKnock = 0;
};
