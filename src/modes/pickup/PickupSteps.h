#pragma once
// Steps the pick-up and free-mode managers share over fields of the same name.
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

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

}  // namespace pickup
