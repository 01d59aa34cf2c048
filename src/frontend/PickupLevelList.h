#pragma once
// Pick-up level list behind the mode screen's pick-up button: opens the levels up to
// the highest one reached, stores the chosen one and loads "GamePlay" behind the
// loading bar.
#include "platform/Components.h"
#include "platform/Scenes.h"
#include "platform/Script.h"

class PickupLevelList : public cw::Script {
public:
    static constexpr int kLevelCount = 15;
    static constexpr float kLoadingTime = 3;

    cw::AsyncLoadHandle async;  // set by the code, not in the editor
    cw::Array<cw::ObjectRef> LevelButtons;  // child 0 of each is its lock mark
    cw::ObjectRef LevelSelectionPanel;      // this list's panel
    cw::ObjectRef ModeSelectionPanel, Modeselectionscript;
    cw::ObjectRef LoadingPanel;
    cw::Ref<cw::Slider> LoadingSlider;
    cw::Ref<cw::Text> LoadingText;
    cw::Ref<cw::AudioSource> ClickSource;

    void start() override;

    void SelectLevel(int level);
    void BackBtn();
    cw::Routine LoadBar(float maxLoadingTime);
    cw::Routine LoadScene(float maxLoadingTime);

    static void describe(cw::ClassBuilder<PickupLevelList>& c);

private:
    int highestOpen() const;
    bool loading_ = false;
};
