/*
 * Shows which pick-up levels are open and starts the chosen one. start sets up the buttons once
 * from the stored progress, and SelectLevel checks that progress again before it accepts a press.
 * An accepted level is stored in LevelIndex, and then a loading bar and a delayed scene load run
 * side by side. From that moment loading_ blocks further selections and the way back.
 */
#include "frontend/PickupLevelList.h"
#include "state/LoadingBar.h"

#include <algorithm>
#include <string>

#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

// A damaged or out-of-range count still opens level 0 and never more than exist.
int PickupLevelList::highestOpen() const {
    // The stored value is the zero-based index of the last open level: 2 opens levels 0, 1 and 2.
    // A value of -3 becomes 0, and kLevelCount becomes kLevelCount - 1.
    return std::clamp(PrefStore::GetInt(Keys::LevelUnlocked), 0, kLevelCount - 1);
}

void PickupLevelList::start() {
    const int open = highestOpen();
    for (int k = 0; k < LevelButtons.size(); ++k) {
        const bool isOpen = k <= open;
        LevelButtons[k]->getComponent<cw::Button>()->interactable = isOpen;
        // Child 0 is visible exactly while the level is locked, so every button needs that child
        // as well as a Button component.
        LevelButtons[k]->child(0)->setActive(!isOpen);
    }
}

void PickupLevelList::SelectLevel(int level) {
    // One load at a time, and only levels the player has reached.
    if (loading_ || level < 0 || level > highestOpen()) return;
    // Set before the routines start and not cleared in this class, so a second press cannot start
    // another load.
    loading_ = true;
    ClickSource->playOneShot(ClickSource->clip);
    // Stored before the load begins, so the choice is already in place when the GamePlay scene
    // starts.
    PrefStore::SetInt(Keys::LevelIndex, level);
    LoadingPanel->setActive(true);
    startRoutine(LoadBar(kLoadingTime), "LoadBar");
    startRoutine(LoadScene(kLoadingTime), "LoadScene");
}

void PickupLevelList::BackBtn() {
    // Leaving during a load would bring back the mode panel just before the scene changes.
    if (loading_) return;
    ClickSource->playOneShot(ClickSource->clip);
    LevelSelectionPanel->setActive(false);
    ModeSelectionPanel->setActive(true);
    Modeselectionscript->setActive(true);
}

cw::Routine PickupLevelList::LoadBar(float maxLoadingTime) {
    return fillLoadingBar(LoadingSlider, LoadingText, maxLoadingTime);
}

cw::Routine PickupLevelList::LoadScene(float maxLoadingTime) {
    return loadSceneAfter(maxLoadingTime, SceneId::GamePlay, async);
}

void PickupLevelList::describe(cw::ClassBuilder<PickupLevelList>& c) {
    using M = PickupLevelList;
    c.field("LevelButtons", &M::LevelButtons).field("LevelSelectionPanel", &M::LevelSelectionPanel)
        .field("ModeSelectionPanel", &M::ModeSelectionPanel).field("Modeselectionscript", &M::Modeselectionscript)
        .field("LoadingPanel", &M::LoadingPanel).field("LoadingSlider", &M::LoadingSlider)
        .field("LoadingText", &M::LoadingText).field("ClickSource", &M::ClickSource)
        .op("SelectLevel", &M::SelectLevel).op("BackBtn", &M::BackBtn)
        .routine("LoadBar", &M::LoadBar).routine("LoadScene", &M::LoadScene);
}

CW_REGISTER(PickupLevelList);
