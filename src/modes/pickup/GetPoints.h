/*
 * Holds the state of a passenger stop where the passengers themselves can reach it. A
 * charcterMovement finds the bus through instance and adjusts counter; the one that completes its
 * group closes BusDoor and, 2.5 seconds later, sends the bus on with MoveFromParking or settles
 * the level. Passengers write these public fields directly, so a change to the meaning of counter,
 * TotalPassenger or isInFinish has to be matched in charcterMovement.
 */
#pragma once
// The bus's contact script in the pick-up and free scenes: tagged volumes become
// score, gauges and failures, and a parking bay becomes a passenger stop.
#include <string>

#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/Waypoint.h"

class GetPoints : public cw::Script {
public:
    static cw::Ref<GetPoints> instance;  // weak: reads empty once the scene is gone

    cw::AudioClip CollectSound;
    cw::AudioClip BlastSound;
    cw::AudioClip BusDoorSound;
    cw::AudioClip checkpointSound;
    // Driven by two booleans, OpenDoor and CloseDoor. A completed group sets CloseDoor, and
    // charcterMovement clears both just before it calls MoveFromParking.
    cw::Ref<cw::Animator> BusDoor;
    cw::Ref<cw::Image> parkingImage;
    cw::ObjectRef CoinImg;
    cw::ObjectRef FadeImg;
    cw::Ref<cw::Image> HealthImg;
    cw::Ref<cw::Image> fuelRefillImg;
    cw::ObjectRef OutofFuel;
    cw::ObjectRef TankIsFull;
    cw::ObjectRef wellDonePartice;
    cw::ObjectRef CoinParticle;
    cw::ObjectRef GiftParticle;
    cw::ObjectRef GreenDiamondParticle;
    cw::ObjectRef SkyBlueDiamondParticle;
    cw::ObjectRef PurpleDiamondParticle;
    cw::ObjectRef StarParticle;
    cw::ObjectRef BlastParticles;
    cw::ObjectRef BombBlastParticle;
    cw::Array<cw::ObjectRef> SpellParticle;
    cw::ObjectRef target;
    cw::ObjectRef WrongPark;
    cw::Ref<cw::VehicleController> BusController;
    cw::Ref<cw::Rigidbody> BusRigid;
    cw::Array<cw::Ref<cw::PathContainer>> paths;
    cw::Array<cw::Ref<cw::PathContainer>> OuterPath;
    cw::ObjectRef characterPoint;
    // The group destroyed and cleared after a free-mode drop-off.
    cw::Array<cw::ObjectRef> Character;
    // Passengers append themselves as they board; after a free-mode pick-up they are destroyed and
    // the list is cleared.
    cw::Array<cw::ObjectRef> TempCharacter;
    int Score = 0;
    // One up per boarding, one down per alighting. A group of three takes it from 0 to 3, which
    // closes the door, and later back to 0, which closes it again.
    int counter = 0;
    // Has to hold the group's size before the last passenger boards, because boarding ends on an
    // exact match with counter.
    int TotalPassenger = 0;
    // In the pick-up scene, true lets a completed group settle the level instead of sending the
    // bus on; level indexes 0 and 13 end without it.
    bool isInFinish = false;
    int particleCounter = 0;
    int i = 0;
    int parkingcounter = 0;
    float nodeAngle = 0;
    float transformAngle = 0;
    float angleDifference = 0;
    float stableAngle = 0;
    bool isIncorrectRotation = false;
    bool isFuelFinish = false;
    bool isHeathEmpty = false;
    bool isBusInFreeMode = false;
    int ParkingNo = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(cw::ObjectRef other) override;
    void onTriggerEnter(cw::ObjectRef other) override;
    void onTriggerStay(cw::ObjectRef other) override;
    void onTriggerExit(cw::ObjectRef other) override;

    void BusDoorSounds();
    void BombBlastSounds();
    void CollectSounds();
    void CheckpointSounds();
    void fadeImg();
    void CheckForWrongway();
    void MoveFromParking();
    void LevelFail();
    void LeveledFailed();
    void offCoinImage();
    void OffTankIsFull();
    void OffCoinParticle();
    void OffGiftParticle();

    cw::Routine loopDelay1();
    cw::Routine loopDelay2();
    cw::Routine loopDelay3();
    cw::Routine loopDelay4();
    cw::Routine loopDelay5();
    cw::Routine loopDelay6();
    cw::Routine loopDelay7();
    cw::Routine loopDelay8();
    cw::Routine loopDelay9();
    cw::Routine loopDelay10();
    cw::Routine loopDelay11();
    cw::Routine loopDelay12();
    cw::Routine loopDelay14();
    cw::Routine loopDelayForFreeMode();

    static void describe(cw::ClassBuilder<GetPoints>& c);

private:
    // The manager of this bus's mode: the free-mode manager on the free-mode bus.
    cw::ObjectRef managerControls() const;
    cw::ObjectRef managerCamera() const;
    void showNextSpell();
    void collectGift(cw::ObjectRef volume, cw::ObjectRef effect);
    void startDropOff(int levelIndex);
    cw::ObjectRef createAlighting(const cw::Array<cw::ObjectRef>& group, int n);
    cw::Routine walkOut(cw::Array<cw::ObjectRef> group, bool allAtOnce);
};
