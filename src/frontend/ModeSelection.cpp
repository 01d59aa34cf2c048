/*
 * Moves the player from the mode screen to a level list, a loading scene, a sub-mode panel or back
 * to the vehicles. The handlers share three PrefStore flags, one per mode: a mode handler goes on
 * only while its own flag is 1, then sets the other two to 0. Both start and onEnable put all
 * three back to 1. The flags live in the store and not in this object, so their values do not go
 * away with it.
 */
#include "frontend/ModeSelection.h"
#include "state/LoadingBar.h"

#include <string>

#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

void ModeSelection::start() { openAllModes(); }

// Choosing a mode closes the other two; coming back to this panel (Back from a level list or
// from the highway panel) opens them again, else they stayed dead until the menu reloaded.
void ModeSelection::onEnable() { openAllModes(); }

void ModeSelection::openAllModes() {
    PrefStore::SetInt(Keys::PickUp, 1);
    PrefStore::SetInt(Keys::FreeMode, 1);
    PrefStore::SetInt(Keys::HighwayRacerMode, 1);
}

// Called ahead of the flag test in each mode handler, so the click is heard even when the mode is
// closed.
void ModeSelection::playClick() { ClickSource->playOneShot(ClickSource->clip); }

void ModeSelection::LoadLevelSelection() {
    playClick();
    // The handler leaves its own flag at 1. Afterwards PickUp is 1 and the other two are 0, so
    // LoadFreeMode would stop right after its click until openAllModes runs again.
    if (PrefStore::GetInt(Keys::PickUp) != 1) return;
    ModeSelectionPanel->setActive(false);
    Modeselectionscript->setActive(false);
    LevelSelectionPanel->setActive(true);
    Levelselectionscript->setActive(true);
    PrefStore::SetInt(Keys::FreeMode, 0);
    PrefStore::SetInt(Keys::HighwayRacerMode, 0);
}

void ModeSelection::LoadFreeMode() {
    playClick();
    if (PrefStore::GetInt(Keys::FreeMode) != 1) return;
    LoadingPanel->setActive(true);
    // The bar and the scene load run as two separate routines that are tied together only by the
    // equal argument 3; change both or the bar no longer matches the wait.
    startRoutine(LoadBar(3), "LoadBar");
    startRoutine(LoadScene(3), "LoadScene");
    PrefStore::SetInt(Keys::PickUp, 0);
    PrefStore::SetInt(Keys::HighwayRacerMode, 0);
}

void ModeSelection::LoadHighwayRacerMode() {
    playClick();
    if (PrefStore::GetInt(Keys::HighwayRacerMode) != 1) return;
    SubModesPanel->setActive(true);
    subModeSelectionScript->setActive(true);
    ModeSelectionPanel->setActive(false);
    Modeselectionscript->setActive(false);
    PrefStore::SetInt(Keys::FreeMode, 0);
    PrefStore::SetInt(Keys::PickUp, 0);
}

void ModeSelection::BackBtn() {
    // No flag is tested or written on the way back; the next onEnable reopens the modes.
    playClick();
    ModeSelectionPanel->setActive(false);
    Modeselectionscript->setActive(false);
    VehicleSelecionPanel->setActive(true);
    Vehicleselectionscript->setActive(true);
}

cw::Routine ModeSelection::LoadBar(float maxLoadingTime) {
    return fillLoadingBar(LoadingSlider, LoadingText, maxLoadingTime);
}

cw::Routine ModeSelection::LoadScene(float maxLoadingTime) {
    // Uses the same async member as LoadSceneHighway, so the two share one load handle.
    return loadSceneAfter(maxLoadingTime, SceneId::FreeMode, async);
}

cw::Routine ModeSelection::LoadSceneHighway(float maxLoadingTime) {
    return loadSceneAfter(maxLoadingTime, SceneId::MenuHighwayRacer, async);
}

void ModeSelection::describe(cw::ClassBuilder<ModeSelection>& c) {
    using M = ModeSelection;
    // The routine names given here match the strings passed to startRoutine, so rename them
    // together.
    c.field("LoadingPanel", &M::LoadingPanel).field("LoadingSlider", &M::LoadingSlider)
        .field("LoadingText", &M::LoadingText)
        .field("VehicleSelecionPanel", &M::VehicleSelecionPanel)
        .field("Vehicleselectionscript", &M::Vehicleselectionscript)
        .field("ModeSelectionPanel", &M::ModeSelectionPanel).field("Modeselectionscript", &M::Modeselectionscript)
        .field("LevelSelectionPanel", &M::LevelSelectionPanel)
        .field("Levelselectionscript", &M::Levelselectionscript)
        .field("SubModesPanel", &M::SubModesPanel).field("subModeSelectionScript", &M::subModeSelectionScript)
        .field("ClickSource", &M::ClickSource)
        .op("LoadLevelSelection", &M::LoadLevelSelection).op("LoadFreeMode", &M::LoadFreeMode)
        .op("LoadHighwayRacerMode", &M::LoadHighwayRacerMode).op("BackBtn", &M::BackBtn)
        .routine("LoadBar", &M::LoadBar).routine("LoadScene", &M::LoadScene)
        .routine("LoadSceneHighway", &M::LoadSceneHighway);
}

CW_REGISTER(ModeSelection);
