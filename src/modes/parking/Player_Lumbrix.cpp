#include "modes/parking/Player_Lumbrix.h"

#include "frontend/Levels2_Lumbrix.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

cw::Ref<Player_Lumbrix> Player_Lumbrix::plyerr_instance;

// Each start of a vehicle puts steering back to the wheel. A second live instance destroys its own
// object and returns before it can replace the first.
void Player_Lumbrix::awake() {
    cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
    app().sleepTimeout = -1;
    if (plyerr_instance && plyerr_instance.get() != this) {
        destroy(object());
        return;
    }
    plyerr_instance = this;
}

void Player_Lumbrix::onTriggerEnter(cw::ObjectRef other) { startRoutine(EnterDly(other)); }

// The tag is checked one frame after the contact, so other volumes cost just a short routine.
cw::Routine Player_Lumbrix::EnterDly(cw::ObjectRef other) {
    co_await cw::waitNextFrame();
    if (other->tag() != "complet") co_return;
    game->lastpoint[Levels2_Lumbrix::LevelNo1]->setActive(false);
    game->Ui->setActive(false);
    // Very high drag holds the vehicle almost at a stop for the two seconds before completion.
    gameObject().getComponent<cw::Rigidbody>()->drag = 100;
    endView();
    co_await cw::waitSeconds(2);
    // A completion already under way has hidden the vehicle: one arrival pays once.
    if (!gameObject().activeInHierarchy()) co_return;
    // Runs on the manager because C_Dly deactivates the vehicles, this one among them.
    game->startRoutine(game->C_Dly(), "C_Dly");
}

void Player_Lumbrix::onCollisionEnter(cw::ObjectRef other) {
    if (other->tag() != "parkingfail") return;
    // One knock is one heart: the contacts of a coach scraping or bouncing off an obstacle come
    // within the grace of the heart it already cost (three in 2.5 s used to lose the level).
    const double now = time().time;
    if (game->failcount > 0 && now - lastKnock < kKnockGrace) return;
    lastKnock = now;
    game->failcount += 1;
    switch (game->failcount) {
    case 1:
        app().vibrate();
        game->EMoJI->play();
        game->Heart1->setActive(false);
        break;
    case 2:
        app().vibrate();
        game->EMoJI->play();
        game->Heart2->setActive(false);
        break;
    case 3:
        app().vibrate();
        game->EMoJI->play();
        game->Heart3->setActive(false);
        game->Youloss->setActive(true);
        game->Ui->setActive(false);
        endView();
        gameObject().getComponent<cw::Rigidbody>()->drag = 10;
        // The level is lost: the engine falls silent rather than idling under the panels.
        if (auto car = gameObject().getComponent<cw::VehicleController>()) car->killEngine();
        startRoutine(YOULossDly(), "YOULossDly");
        break;
    default:
        break;
    }
}

// The fail panel comes four seconds after the third hit, with the interstitial requested after the
// first second if ram_ok allows it.
cw::Routine Player_Lumbrix::YOULossDly() {
    co_await cw::waitSeconds(1);
    if (ads().ram_ok) ads().showInterstitial();
    co_await cw::waitSeconds(3);
    game->Youloss->setActive(false);
    game->Fail();
}

// Exterior body, end camera instead of the vehicle camera.
void Player_Lumbrix::endView() {
    game->showInterior(false);
    // Switched on before the vehicle camera goes off, so there is no moment with both of them
    // inactive.
    endcam->setActive(true);
    game->RccCam->setActive(false);
}

void Player_Lumbrix::describe(cw::ClassBuilder<Player_Lumbrix>& c) {
    using M = Player_Lumbrix;
    c.field("game", &M::game).field("endcam", &M::endcam)
        .routine("YOULossDly", &M::YOULossDly)
        .staticField("plyerr_instance", &M::plyerr_instance);
}

CW_REGISTER(Player_Lumbrix);
