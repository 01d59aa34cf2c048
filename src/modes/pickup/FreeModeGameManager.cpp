/*
 * Drives the free mode as a chain of steps: the engine button, the objective dialog, then a random
 * pick-up stop and its matching drop-off. The index i ties the two stops together, and isPickUp
 * and isDrop tell which one is current. The score lives in GetPoints and is copied to the screen
 * every frame. Leaving through Home adds it to the stored earnings, while LevelFailed clears the
 * stored results and loads the game-over scene. Vehicle, pause and loading steps come from the
 * Drive and Loads bases.
 */
#include "modes/pickup/FreeModeGameManager.h"
#include "modes/pickup/PickupSteps.h"

#include <string>

#include "modes/pickup/GetPoints.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

cw::Ref<FreeModeGameManager> FreeModeGameManager::instance;

namespace {

// Passed to both the loading bar and the routine that waits beside it, so the two run for the same
// time.
constexpr float kLoadingTime = 2.5f;
constexpr const char* kEnvironment = "Environment";

} // namespace

// Controls are hidden until the objective is accepted. The coach is chosen here and placed at the
// start point before start switches the vehicle on.
void FreeModeGameManager::awake() {
    instance = this;
    app().sleepTimeout = -1;
    AllControlls->setActive(false);
    chooseCoach();
    standAt(PlayerStartPoint);
}

// The environment is created from a resource first, so the vehicle becomes active in a world that
// already exists.
void FreeModeGameManager::start() {
    instantiate(world().loadResource(kEnvironment));
    ActiveVehicle->setActive(true);
}

// Needs a live GetPoints instance in every frame.
void FreeModeGameManager::update() { ScoreTxt->text = std::to_string(GetPoints::instance->Score); }

// Cranks at once and leaves one second before the panel changes to the objective dialog.
void FreeModeGameManager::StartEngineClick() {
    crankEngine();
    invoke("StartEngine", 1.0f);
}

void FreeModeGameManager::StartEngine() {
    StartEnginePanel->setActive(false);
    ObjectiveDialog->setActive(true);
}

// The first stop is created here, so there is no target before the player accepts the objective.
// Controls follow a tenth of a second after the dialog closes.
void FreeModeGameManager::ObjectiveOkClick() {
    InstantiatePickPoint();
    ObjectiveDialog->setActive(false);
    invoke("ControllButtons", 0.1f);
}

void FreeModeGameManager::ControllButtons() { AllControlls->setActive(true); }

void FreeModeGameManager::PauseClick() {
    pauseDrive();
}

void FreeModeGameManager::Resume() {
    resumeDrive();
}

// Leaves the stored earnings alone: the score of the abandoned drive is not banked.
void FreeModeGameManager::Restart() {
    coverRestart();
    startRoutine(LoadBar(kLoadingTime), "LoadBar");
    startRoutine(waitForRestart(kLoadingTime), "waitForRestart");
}

// Banks the score before any loading starts. With 1000 stored and a score of 120, Earning becomes
// 120 and TotalEarning 1120. The time scale is put back to 1 ahead of the timed routines.
void FreeModeGameManager::Home() {
    time().timeScale = 1;
    PrefStore::SetInt(Keys::Earning, GetPoints::instance->Score);
    totalEarning = PrefStore::GetInt(Keys::TotalEarning) + PrefStore::GetInt(Keys::Earning);
    PrefStore::SetInt(Keys::TotalEarning, totalEarning);
    pauseDialog->setActive(false);
    LoadingPanel->setActive(true);
    startRoutine(LoadBar(kLoadingTime), "LoadBar");
    startRoutine(LoadScene(kLoadingTime), "LoadScene");
}

void FreeModeGameManager::HornClick() { BusHorn->play(); }

// Zeroes the three values that the game-over screen adds up or displays, so this drive contributes
// nothing; TotalEarning keeps what was banked earlier. The outcome text must match the one
// GameOverScript compares with.
void FreeModeGameManager::LevelFailed() {
    PrefStore::SetInt(Keys::Earning, 0);
    PrefStore::SetInt(Keys::Time, 0);
    PrefStore::SetInt(Keys::TotalBonus, 0);
    PrefStore::SetString(Keys::GameOver, "LevelFailed");
    async = scenes().loadAsync(SceneId::GameOver);
}

// The result stays in i until the next draw, because the drop-off is looked up with it later.
void FreeModeGameManager::GetRandomNo() { i = random().range(0, PickUpPoints.size()); }

// Draws a new stop on each call, and the same stop may come up twice running. The two flags are
// set as opposites here and in InstantiateDropPoint.
void FreeModeGameManager::InstantiatePickPoint() {
    GetRandomNo();
    TempPickPoint = instantiate(PickUpPoints[i]);
    isPickUp = true;
    isDrop = false;
}

// Uses the index drawn for the pick-up, so no new draw may come between the two. DropPoints needs
// an entry for every entry of PickUpPoints.
void FreeModeGameManager::InstantiateDropPoint() {
    TempDropPoint = instantiate(DropPoints[i]);
    isPickUp = false;
    isDrop = true;
}

// StartEngine and ControllButtons are also named by string in the invoke calls above, so renaming
// either means changing both places.
void FreeModeGameManager::describe(cw::ClassBuilder<FreeModeGameManager>& c) {
    c.field("Vehicles", &FreeModeGameManager::Vehicles)
        .field("PlayerStartPoint", &FreeModeGameManager::PlayerStartPoint)
        .field("AllControlls", &FreeModeGameManager::AllControlls)
        .field("ObjectiveDialog", &FreeModeGameManager::ObjectiveDialog)
        .field("pauseDialog", &FreeModeGameManager::pauseDialog)
        .field("RCCCamera", &FreeModeGameManager::RCCCamera)
        .field("StartEnginePanel", &FreeModeGameManager::StartEnginePanel)
        .field("StartEngineBtn", &FreeModeGameManager::StartEngineBtn)
        .field("StartEngineSound", &FreeModeGameManager::StartEngineSound)
        .field("BusHorn", &FreeModeGameManager::BusHorn)
        .field("LoadingPanel", &FreeModeGameManager::LoadingPanel)
        .field("LoadingSlider", &FreeModeGameManager::LoadingSlider)
        .field("LoadingTxt", &FreeModeGameManager::LoadingTxt)
        .field("ScoreTxt", &FreeModeGameManager::ScoreTxt)
        .field("PickUpPoints", &FreeModeGameManager::PickUpPoints)
        .field("DropPoints", &FreeModeGameManager::DropPoints)
        .field("Characters", &FreeModeGameManager::Characters)
        .field("ActiveVehicle", &FreeModeGameManager::ActiveVehicle)
        .field("Player", &FreeModeGameManager::Player)
        .field("i", &FreeModeGameManager::i)
        .field("TempPickPoint", &FreeModeGameManager::TempPickPoint)
        .field("TempDropPoint", &FreeModeGameManager::TempDropPoint)
        .field("isPickUp", &FreeModeGameManager::isPickUp)
        .field("isDrop", &FreeModeGameManager::isDrop)
        .field("totalEarning", &FreeModeGameManager::totalEarning)
        .op("StartEngineClick", &FreeModeGameManager::StartEngineClick)
        .op("StartEngine", &FreeModeGameManager::StartEngine)
        .op("ObjectiveOkClick", &FreeModeGameManager::ObjectiveOkClick)
        .op("ControllButtons", &FreeModeGameManager::ControllButtons)
        .op("PauseClick", &FreeModeGameManager::PauseClick)
        .op("Resume", &FreeModeGameManager::Resume)
        .op("Restart", &FreeModeGameManager::Restart)
        .op("Home", &FreeModeGameManager::Home)
        .op("HornClick", &FreeModeGameManager::HornClick)
        .op("LevelFailed", &FreeModeGameManager::LevelFailed)
        .op("GetRandomNo", &FreeModeGameManager::GetRandomNo)
        .op("InstantiatePickPoint", &FreeModeGameManager::InstantiatePickPoint)
        .op("InstantiateDropPoint", &FreeModeGameManager::InstantiateDropPoint);
    describeLoads(c);
    c.staticField("instance", &FreeModeGameManager::instance);
}

CW_REGISTER(FreeModeGameManager);
