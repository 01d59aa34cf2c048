#pragma once
// Steps the pick-up and free-mode managers share over fields of the same name.
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/LoadingBar.h"
#include "state/SceneId.h"

namespace pickup {

// The engine cranks at once; the panel's first icon gives way to the second and the
// button locks until the manager's own delayed "StartEngine" closes the panel.
inline void crankEngine(const cw::Script& s, const cw::AudioClip& sound, cw::ObjectRef& player,
                        cw::ObjectRef& enginePanel, const cw::Ref<cw::Button>& engineBtn) {
    s.gameObject().getComponent<cw::AudioSource>()->playOneShot(sound);
    player->getComponent<cw::VehicleController>()->startEngine();
    cw::ObjectRef icons = enginePanel->child(0);
    icons->child(0)->setActive(false);
    icons->child(1)->setActive(true);
    engineBtn->interactable = false;
}

// Pause: controls hidden, the dialog shown, the clock stopped.
inline void pause(const cw::Script& s, cw::ObjectRef& controls, cw::ObjectRef& pauseDialog) {
    controls->setActive(false);
    pauseDialog->setActive(true);
    s.time().timeScale = 0;
}

inline void resume(const cw::Script& s, cw::ObjectRef& controls, cw::ObjectRef& pauseDialog) {
    s.time().timeScale = 1;
    controls->setActive(true);
    pauseDialog->setActive(false);
}

// A restart from the pause dialog: the clock runs, the controls return and the loading
// panel covers the reload the caller starts.
inline void coverRestart(const cw::Script& s, cw::ObjectRef& controls, cw::ObjectRef& pauseDialog,
                         cw::ObjectRef& loadingPanel) {
    s.time().timeScale = 1;
    pauseDialog->setActive(false);
    controls->setActive(true);
    loadingPanel->setActive(true);
}

// The loading cover of the pick-up screens: its panel, bar and label, the load behind it
// (set by the code), and the sequences over them: `LoadBar` fills the bar,
// `waitForRestart` loads the level scene again (`S::restartScene`) and `LoadScene` the
// main menu, each after `maxLoadingTime`. A screen derives from `Loads<itself>` and
// registers the fields with its own and the sequences with `describeLoads`.
template <class S>
class Loads {
public:
    cw::ObjectRef LoadingPanel;
    cw::Ref<cw::Slider> LoadingSlider;
    cw::Ref<cw::Text> LoadingTxt;
    cw::AsyncLoadHandle async;

    cw::Routine LoadBar(float maxLoadingTime) { return fillLoadingBar(LoadingSlider, LoadingTxt, maxLoadingTime); }
    cw::Routine waitForRestart(float maxLoadingTime) {
        return loadSceneAfter(maxLoadingTime, S::restartScene, async);
    }
    cw::Routine LoadScene(float maxLoadingTime) { return loadSceneAfter(maxLoadingTime, SceneId::MainMenu, async); }

    static void describeLoads(cw::ClassBuilder<S>& c) {
        c.routine("LoadBar", &S::LoadBar).routine("waitForRestart", &S::waitForRestart)
            .routine("LoadScene", &S::LoadScene);
    }
};

}  // namespace pickup
