/*
 * Covers two smaller scripts beside the bus's own stop logic: ParkingScript, which fills a
 * progress picture and then opens a door, and Get_Postion, which glides the camera out to a pose
 * and back. The parking tests give a separate Van its own door and picture and send its trigger
 * events by hand. The glide test puts the script on the bus and enters a volume. In both cases the
 * script reacts to the trigger and the effect unfolds over the simulated time that follows.
 */
#include <gtest/gtest.h>

#include "modes/pickup/Get_Postion.h"
#include "modes/pickup/ParkingScript.h"
#include "modes/pickup/PickupFixture.h"

using pickuptest::PickupWorld;

namespace {

// A vehicle with the simple parking bay script, added to a running pick-up scene.
struct Van {
    cw::ObjectRef self, progress;
    cw::Animator* door = nullptr;
    ParkingScript* script = nullptr;
    // The world owns all the objects made here and the Van just points at them, so it must not
    // outlive the world passed in.
    explicit Van(PickupWorld& w) {
        cw::GameObject& van = w.world().create("Van");
        van.addComponent<cw::Rigidbody>();
        door = &w.world().create("VanDoor", van.ref()).addComponent<cw::Animator>();
        cw::GameObject& img = w.world().create("VanProgress");
        img.addComponent<cw::Image>().setFillAmount(0);
        img.setActive(false);
        script = &van.addComponent<ParkingScript>();
        // Wired after the script is added, so these have to be in place before a test sends the
        // first trigger.
        script->door = door;
        script->parkingImage = img.getComponent<cw::Image>();
        self = van.ref();
        progress = img.ref();
    }
    float fill() const { return progress->getComponent<cw::Image>()->fillAmount(); }
    bool frozen() const { return self->getComponent<cw::Rigidbody>()->isKinematic; }
};

TEST(ParkingScriptBay, LeavingEarlyResetsTheProgressAndLeavesTheChaseCameraHidden) {
    PickupWorld w;
    Van van(w);
    cw::ObjectRef bay = w.volume("parking");
    w.world().sendTriggerEnter(van.self, bay);
    EXPECT_TRUE(w.shown(van.progress));
    EXPECT_FALSE(w.shown(w.rcc));
    w.run(0.5);
    // The picture fills in one second here, not two, so half a second gives 0.5.
    EXPECT_NEAR(van.fill(), 0.5f, 0.021f);
    w.world().sendTriggerExit(van.self, bay);
    EXPECT_FALSE(w.shown(van.progress));
    EXPECT_FLOAT_EQ(van.fill(), 0);
    EXPECT_FALSE(w.shown(w.rcc));
    // 1.5 s have now passed since entering. Had the countdown gone on after the exit, the van
    // would be frozen and the door open.
    w.run(1);
    EXPECT_FALSE(van.frozen());
    EXPECT_FALSE(w.shown(w.parkingCam));
    EXPECT_TRUE(van.door->state().empty());
}

TEST(ParkingScriptBay, OneSecondInTheBayOpensTheDoorOncePerScene) {
    PickupWorld w;
    Van van(w);
    cw::ObjectRef bay = w.volume("parking");
    w.world().sendTriggerEnter(van.self, bay);
    // 0.96 s and then 1.04 s bracket the one-second stop.
    w.run(0.96);
    EXPECT_FALSE(w.shown(w.parkingCam));
    w.run(0.08);
    EXPECT_TRUE(w.shown(w.parkingCam));
    EXPECT_FALSE(w.shown(w.rcc));
    EXPECT_EQ(van.door->state(), "DoorOpen");
    EXPECT_TRUE(van.frozen());
    EXPECT_FLOAT_EQ(van.fill(), 0);

    w.world().sendTriggerExit(van.self, bay);
    // A fresh bay shows that the limit of one stop is kept by the script and not by the bay. The
    // progress picture still appears but does not fill.
    cw::ObjectRef second = w.volume("parking");
    w.world().sendTriggerEnter(van.self, second);
    w.run(2);
    EXPECT_TRUE(w.shown(van.progress));
    EXPECT_FLOAT_EQ(van.fill(), 0) << "the stop is made once";
}

TEST(ParkingScriptBay, OtherVolumesAreIgnored) {
    PickupWorld w;
    Van van(w);
    w.world().sendTriggerEnter(van.self, w.volume("Coin"));
    w.run(1.5);
    EXPECT_FALSE(w.shown(van.progress));
    EXPECT_TRUE(w.shown(w.rcc));
    EXPECT_FALSE(van.frozen());
}

TEST(ParkingCameraGlide, PosVolumeGlidesTheCameraOutAndBackWithOrbitOffMeanwhile) {
    PickupWorld w;
    cw::GameObject& pos = w.world().create("CamPose");
    pos.setPosition({0, 12, -25});
    pos.setEulerAngles({20, 30, 0});
    cw::GameObject& back = w.world().create("CamBack");
    back.setPosition({6, 3, -8});
    auto& glide = w.bus->addComponent<Get_Postion>();
    // The camera that moves is mainCam, while the orbit setting checked below belongs to the chase
    // camera on w.rcc.
    glide.Rcc_Cam = w.mainCam;
    glide.Pos = pos.ref();
    glide.Re_Pos = back.ref();
    auto& chase = *w.rcc->getComponent<cw::ChaseCamera>();

    cw::ObjectRef trigger = w.volume("Pos");
    // Measured before the trigger, because the later limit is a share of this distance: the glide
    // has to come close, not land exactly.
    const float startGap = cw::distance(w.mainCam->position(), pos.position());
    w.enter(trigger);
    EXPECT_TRUE(glide.is_Pos);
    EXPECT_FALSE(chase.useOrbitInTPSCameraMode);
    EXPECT_EQ(chase.orbitResets(), 1);
    w.step();
    EXPECT_FALSE(trigger) << "each Pos volume works once";

    w.run(1.8);
    EXPECT_LT(cw::distance(w.mainCam->position(), pos.position()), 0.05f * startGap);
    EXPECT_LT(cw::angleBetween(w.mainCam->rotation(), pos.rotation()), 2.0f);
    EXPECT_FALSE(chase.useOrbitInTPSCameraMode);
    EXPECT_TRUE(glide.is_Pos);

    // About 2.1 s after the trigger the script has turned round: the flag drops and orbiting is
    // back on while the camera is still travelling.
    w.run(0.3);
    EXPECT_FALSE(glide.is_Pos);
    EXPECT_TRUE(chase.useOrbitInTPSCameraMode);
    const float backGap = cw::distance(w.mainCam->position(), back.position());
    w.run(1.8);
    // Looser than on the way out, at a fifth of the gap instead of a twentieth.
    EXPECT_LT(cw::distance(w.mainCam->position(), back.position()), 0.2f * backGap);
    w.run(0.5);
    // No routine may be left running, or it could go on pulling at the camera.
    EXPECT_EQ(glide.runningRoutines(), 0);
    EXPECT_TRUE(chase.useOrbitInTPSCameraMode);
}

} // namespace
