/*
 * Runs three level lists that share the static `levelNO` and one delayed loader. `start` sets up
 * the buttons of each list from that list's own stored count. A press logs an event, stores the
 * number and starts a routine that loads the list's scene after 5 s. Since all three lists write
 * the same static, the number has meaning only together with the scene that is loaded.
 */
#include "frontend/LevelSelection.h"

#include "modes/LevelWorlds.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

int LevelSelection::levelNO = 0;

void LevelSelection::start() {
    time().timeScale = 1;
    print(std::to_string(PrefStore::GetInt(Keys::Unlockedlevels)));
    unlock(levelbutton, Keys::Unlockedlevels);
    unlock(levelbtnmode2, Keys::Unlockedlevelsmod2);
    unlock(LEVELBTNMODE3, Keys::Unlockedlevelsmod3);
}

// Button k is locked past the count, open at the count, done below it.
void LevelSelection::unlock(cw::Array<cw::ObjectRef>& buttons, const char* countKey) {
    // Two passes: this one splits the buttons into locked and open, the next turns those below the
    // count into done. With a count of 2 and five buttons, 0 to 2 open and 3 and 4 lock here; then
    // 0 and 1 become done, leaving 2 as the one marked open.
    for (int k = 0; k < buttons.size(); ++k) {
        const int c = PrefStore::GetInt(countKey);
        auto button = buttons[k]->getComponent<cw::Button>();
        if (k > c) {
            button->interactable = false;
            buttons[k]->child(0)->setActive(true);
        } else {
            button->interactable = true;
            buttons[k]->child(0)->setActive(false);
            buttons[k]->child(1)->setActive(true);
        }
    }
    const int c = PrefStore::GetInt(countKey);
    // A count of zero has nothing done, and the first pass has already opened button 0.
    if (c < 1) return;
    // The size check matters once the count goes past the list: a count of 12 with 10 buttons
    // marks all ten done and stops.
    for (int k = 0; k < c && k < buttons.size(); ++k) {
        buttons[k]->getComponent<cw::Button>()->interactable = true;
        buttons[k]->child(0)->setActive(false);
        buttons[k]->child(1)->setActive(false);
        buttons[k]->child(2)->setActive(true);
    }
}

void LevelSelection::SelectLevel(int Level) {
    analytics().logEvent("offroad", "level_no", Level);
    levelNO = Level;
    LevelWorlds::chooseOffroad();  // "Gameplay" also holds the route levels
    startRoutine(loadGameplay(), "loadGameplay");
}

void LevelSelection::selectlevelss(int levels) {
    analytics().logEvent("city", "level_no", levels);
    levelNO = levels;
    startRoutine(loadCitymode(), "loadCitymode");
}

void LevelSelection::SELECTMODE3LEVELS(int levels) {
    analytics().logEvent("maze", "level_no", levels);
    levelNO = levels;
    startRoutine(loadMazemode(), "loadMazemode");
}

// Shared by the three back methods, which differ only in the list they hide. The panels are
// switched first, so going back does not depend on the ad condition.
void LevelSelection::backTo(cw::ObjectRef& list) {
    mood->setActive(true);
    list->setActive(false);
    if (ads().ram_ok) ads().showInterstitial();
}

void LevelSelection::back() { backTo(level); }
void LevelSelection::back2() { backTo(level2); }
void LevelSelection::back3() { backTo(level3); }

// The scene name is taken by value because the routine outlives the call that made it: a reference
// to the caller's temporary string would be dangling after the wait.
cw::Routine LevelSelection::loadAfterDelay(std::string scene) {
    if (ads().ram_ok) {
        ads().showInterstitial();
        ads().showBanner(cw::BannerPlace::BottomLeftRect);
    }
    sound->play();
    // Shown before the wait, so the panel is up for the 5 s until the load.
    LOAD->setActive(true);
    co_await cw::waitSeconds(5);
    scenes().load(scene);
}

// These three are not coroutines themselves; they hand back the routine made by `loadAfterDelay`,
// which gives each scene its own routine name to register and start.
cw::Routine LevelSelection::loadGameplay() { return loadAfterDelay(SceneId::Gameplay); }
cw::Routine LevelSelection::loadCitymode() { return loadAfterDelay(SceneId::Citymode); }
cw::Routine LevelSelection::loadMazemode() { return loadAfterDelay(SceneId::Mazemode); }

void LevelSelection::describe(cw::ClassBuilder<LevelSelection>& c) {
    using M = LevelSelection;
    c.field("levelbutton", &M::levelbutton).field("levelbtnmode2", &M::levelbtnmode2)
        .field("LEVELBTNMODE3", &M::LEVELBTNMODE3).field("mood", &M::mood).field("level", &M::level)
        .field("level2", &M::level2).field("level3", &M::level3).field("LOAD", &M::LOAD).field("sound", &M::sound)
        .op("SelectLevel", &M::SelectLevel).op("selectlevelss", &M::selectlevelss)
        .op("SELECTMODE3LEVELS", &M::SELECTMODE3LEVELS).op("back", &M::back).op("back2", &M::back2)
        .op("back3", &M::back3)
        .routine("loadGameplay", &M::loadGameplay).routine("loadCitymode", &M::loadCitymode)
        .routine("loadMazemode", &M::loadMazemode)
        .staticField("levelNO", &M::levelNO);
}

CW_REGISTER(LevelSelection);
