#pragma once
// What the pick-up screens share: the managers' drive steps and the loading cover.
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
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace pickup {

// What the pick-up and free-mode managers drive alike, over fields of the same name: the
// chosen coach placed at its start, the engine panel, the controls and the pause dialog.
// A manager derives from `Drive<itself>` and registers these fields with its own.
template <class S>
class Drive {
public:
    cw::Array<cw::ObjectRef> Vehicles;
    cw::ObjectRef ActiveVehicle;
    cw::ObjectRef Player;
    cw::ObjectRef AllControlls;
    cw::ObjectRef pauseDialog;
    cw::ObjectRef RCCCamera;
    cw::ObjectRef StartEnginePanel;
    cw::Ref<cw::Button> StartEngineBtn;
    cw::AudioClip StartEngineSound;

    // The coach saved as chosen; the player's car is found by its tag.
    void chooseCoach() {
        ActiveVehicle = Vehicles[PrefStore::GetInt(Keys::Vehicle)];
        Player = self().findWithTag("PlayerCar");
    }
    void standAt(const cw::ObjectRef& start) {
        ActiveVehicle->setRotation(start->rotation());
        ActiveVehicle->setPosition(start->position());
    }

    // The engine cranks at once; the panel's first icon gives way to the second and the
    // button locks until the manager's own delayed "StartEngine" closes the panel.
    void crankEngine() {
        self().gameObject().template getComponent<cw::AudioSource>()->playOneShot(StartEngineSound);
        Player->getComponent<cw::VehicleController>()->startEngine();
        cw::ObjectRef icons = StartEnginePanel->child(0);
        icons->child(0)->setActive(false);
        icons->child(1)->setActive(true);
        StartEngineBtn->interactable = false;
    }

    // Pause: controls hidden, the dialog shown, the clock stopped.
    void pauseDrive() {
        AllControlls->setActive(false);
        pauseDialog->setActive(true);
        self().time().timeScale = 0;
    }

    void resumeDrive() {
        self().time().timeScale = 1;
        AllControlls->setActive(true);
        pauseDialog->setActive(false);
    }

    // A restart from the pause dialog: the clock runs, the controls return and the loading
    // panel covers the reload the manager starts.
    void coverRestart() {
        self().time().timeScale = 1;
        pauseDialog->setActive(false);
        AllControlls->setActive(true);
        self().LoadingPanel->setActive(true);
    }

private:
    S& self() { return static_cast<S&>(*this); }
};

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
