/*
 * Holds the settings and the running state of one level, together with the steps that act on them.
 * Lifecycle calls fill the state, buttons and delayed calls move it along, and GetPoints reads the
 * flags and reports failures through the static instance. Shared driving and loading steps are
 * inherited.
 */
#pragma once
// Level manager of the pick-up mode: level set-up, timers, panels, pause, and the
// outcome keys that the "GameOver" screen reads.
#include <string>

#include "modes/pickup/Levels.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "modes/pickup/PickupSteps.h"
#include "platform/Script.h"
#include "state/SceneId.h"

// Each pickup base takes this class as its template argument, so it can reach members here without
// virtual calls.
class GamePlayScript : public cw::Script, public pickup::Drive<GamePlayScript>, public pickup::Loads<GamePlayScript> {
public:
    static constexpr const char* restartScene = SceneId::GamePlay;
    static cw::Ref<GamePlayScript> instance;  // weak: reads empty once the scene is gone

    cw::Array<Levels> Level;
    // Counts from 0 and indexes both Level and ObjectiveDialogs.
    int LevelIndex = 0;
    int UnlockIndex = 0;
    cw::Array<cw::ObjectRef> ObjectiveDialogs;
    cw::ObjectRef youlos;
    cw::ObjectRef congrats;
    cw::ObjectRef StartAnimCam;
    cw::ObjectRef ParkingCam;
    cw::Ref<cw::AudioSource> HornSound;
    cw::Array<cw::AudioClip> BusHorn;
    // Seconds left while isStart is set; a "Time" pick-up adds 10.
    float TotalTime = 0;
    // Seconds to the blast, counted down separately while isTimeBomb is set.
    float BombBlastTime = 0;
    cw::Ref<cw::Text> timeRemaning;
    cw::ObjectRef Timebar;
    cw::ObjectRef FuelBar;
    cw::ObjectRef HealthBar;
    cw::ObjectRef ScoreBar;
    cw::Ref<cw::Text> ScoreTxt;
    cw::Ref<cw::Text> GiftCountTxt;
    bool isStart = false;
    // Read by GetPoints, which drains the tank while it is true.
    bool useFuelConsumption = false;
    bool isScoreMode = false;
    bool isTimeBomb = false;
    // Passenger groups for the drop-offs. The number is not always the level: GetPoints reuses
    // this group for several of them.
    cw::Array<cw::ObjectRef> CharacterLevel2;
    cw::Array<cw::ObjectRef> CharacterLevel3;
    cw::Array<cw::ObjectRef> CharacterLevel4;
    cw::Array<cw::ObjectRef> CharacterLevel5;
    cw::Array<cw::ObjectRef> CharacterLevel7;
    cw::Array<cw::ObjectRef> CharacterLevel9;
    cw::ObjectRef CameraTarget;
    // The view that the next switchCameraFunction call applies, not the one on screen.
    int cameraPosition = 1;
    int randomNumber = 0;
    int lastNumber = 0;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    void CheckLevels(int levelNum);
    void TimeCalcultion();
    void TimeBombCalcultion();

    void StartEngineClick();
    void StartEngine();
    void ObjectiveOkClick();
    void ObjectiveInfo();
    void PauseClick();
    void Resume();
    void Restart();
    void Home();
    void HandBreakDown();
    void HandBreakUp();
    void BrakeTorque();
    void UseDamage();
    void OnPointerDown();
    void OnPointerUp();
    void switchCameraFunction();
    void SWitchCtrl(int Conter);
    void LevelComplete();
    void LevelFailed();
    void TimeOver();
    void BombBlast();

    cw::Routine StartAnimation();
    cw::Routine LevelCompleteLoad();
    cw::Routine LevelFailedLoad();

    static void describe(cw::ClassBuilder<GamePlayScript>& c);

private:
    void showIntroEnd();
};
