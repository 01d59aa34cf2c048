#pragma once
// Steps the level-list screens share: opening completed levels, the player card, leaving
// back to the mode choice. Each list keeps its own fields; these work over them.
#include <string_view>

#include "frontend/MenuWidgets.h"
#include "modes/ManagerPieces.h"
#include "platform/Array.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Script.h"
#include "platform/World.h"
#include "state/IndexedKey.h"
#include "state/LoadingBar.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

namespace levellist {

// A list screen keeps the device awake and runs at normal speed.
inline void wake(const cw::Script& s) {
    s.app().sleepTimeout = -1;
    s.time().timeScale = 1;
}

// Opens each button whose completion marker (`prefix` + number) reads 1: it becomes
// pressable and its lock mark (child 0) goes. `onOpen(n)` runs after each one opened.
template <class OnOpen>
void openCompleted(cw::Array<cw::ObjectRef>& buttons, std::string_view prefix, OnOpen onOpen) {
    for (int n = 0; n < buttons.size(); ++n) {
        if (PrefStore::GetInt(indexedKey(prefix, n)) != 1) continue;
        buttons[n]->getComponent<cw::Button>()->interactable = true;
        buttons[n]->child(0)->setActive(false);
        onOpen(n);
    }
}

inline void openCompleted(cw::Array<cw::ObjectRef>& buttons, std::string_view prefix) {
    openCompleted(buttons, prefix, [](int) {});
}

// The saved flag is shown on top of whatever was shown; the picture replaces the last.
inline void showPlayer(cw::Array<cw::ObjectRef>& flags, cw::Array<cw::ObjectRef>& pictures,
                       const cw::Ref<cw::Text>& name) {
    flags[PrefStore::GetInt(Keys::flag)]->setActive(true);
    menu::showOnly(pictures, PrefStore::GetInt(Keys::PIC));
    name->text = PrefStore::GetString(Keys::Name);
}

inline void backToModes(cw::ObjectRef& modeSelection, cw::ObjectRef& levelList) {
    modeSelection->setActive(true);
    levelList->setActive(false);
}

// A driving mode's level list: what the steps above work over, the player card kept
// current, a chosen level's number into the list's own static and its scene loaded
// behind the loading panel, and leaving back to the modes. `Levels2_Lumbrix`,
// `Levels3_Lumbrix` and `Levels4_Lumbrix` derive from it, naming their scene and static.
class ListScreen : public cw::Script {
public:
    cw::AsyncLoadHandle async;  // set by the code, not in the editor
    cw::ObjectRef lodingpnl;
    cw::ObjectRef mode_selection, level_selecton;
    cw::Array<cw::ObjectRef> LevelButton1;  // child 0 of each is its lock mark
    cw::Array<cw::ObjectRef> Profile_Pic, Flag_pic;
    cw::Ref<cw::Text> user_name, EarningTxt;

    void update() override { showPlayer(Flag_pic, Profile_Pic, user_name); }

    void SLevel(int level) {
        *levelNo_ = level;
        lodingpnl->setActive(true);
        startRoutine(LoadScene(2.67f), "LoadScene");
    }
    void ad() { pieces::interstitial(ads()); }
    void back() {
        ad();
        backToModes(mode_selection, level_selecton);
    }
    cw::Routine LoadScene(float maxLoadingTime) { return loadSceneAfter(maxLoadingTime, scene_, async); }

protected:
    ListScreen(const char* scene, int& levelNo) : scene_(scene), levelNo_(&levelNo) {}

private:
    const char* scene_;
    int* levelNo_;
};

// A list whose buttons carry selection marks.
class MarkedListScreen : public ListScreen {
public:
    cw::Array<cw::ObjectRef> SELECTEDIMG;

    void Disableallselecters() { menu::hideAll(SELECTEDIMG); }

protected:
    using ListScreen::ListScreen;
};

// Registers what `Levels2_Lumbrix`, `Levels3_Lumbrix` and `Levels4_Lumbrix` share, in their
// order; the selection marks and `Disableallselecters` only where a list has them.
template <class M>
void describeList(cw::ClassBuilder<M>& c) {
    c.field("lodingpnl", &M::lodingpnl).field("mode_selection", &M::mode_selection)
        .field("level_selecton", &M::level_selecton).field("LevelButton1", &M::LevelButton1);
    if constexpr (requires { &M::SELECTEDIMG; }) c.field("SELECTEDIMG", &M::SELECTEDIMG);
    c.field("Profile_Pic", &M::Profile_Pic).field("Flag_pic", &M::Flag_pic)
        .field("user_name", &M::user_name).field("EarningTxt", &M::EarningTxt)
        .op("SLevel", &M::SLevel).op("ad", &M::ad).op("back", &M::back);
    if constexpr (requires { &M::Disableallselecters; }) c.op("Disableallselecters", &M::Disableallselecters);
    c.routine("LoadScene", &M::LoadScene);
}

}  // namespace levellist
