#pragma once
// Manager of the free mode: an endless drive between random pick-up and drop-off
// stops; home banks the score as earnings, a fail volume loses it.
#include "modes/pickup/CharactersInFreeMode.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "modes/pickup/PickupSteps.h"
#include "platform/Script.h"
#include "state/SceneId.h"

class FreeModeGameManager : public cw::Script, public pickup::Drive<FreeModeGameManager>, public pickup::Loads<FreeModeGameManager> {
public:
    static constexpr const char* restartScene = SceneId::FreeMode;
    static cw::Ref<FreeModeGameManager> instance;  // weak: reads empty once the scene is gone

    cw::ObjectRef PlayerStartPoint;
    cw::ObjectRef ObjectiveDialog;
    cw::Ref<cw::AudioSource> BusHorn;
    cw::Ref<cw::Text> ScoreTxt;
    cw::Array<cw::ObjectRef> PickUpPoints;
    cw::Array<cw::ObjectRef> DropPoints;  // entry i belongs to pick-up stop i
    cw::Array<CharactersInFreeMode> Characters;

    int i = 0;
    cw::ObjectRef TempPickPoint;
    cw::ObjectRef TempDropPoint;
    bool isPickUp = false;
    bool isDrop = false;
    int totalEarning = 0;

    void awake() override;
    void start() override;
    void update() override;

    void StartEngineClick();
    void StartEngine();
    void ObjectiveOkClick();
    void ControllButtons();
    void PauseClick();
    void Resume();
    void Restart();
    void Home();
    void HornClick();
    void LevelFailed();
    void GetRandomNo();
    void InstantiatePickPoint();
    void InstantiateDropPoint();

    static void describe(cw::ClassBuilder<FreeModeGameManager>& c);
};
