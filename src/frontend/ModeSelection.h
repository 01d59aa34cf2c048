#pragma once
// Mode screen of the pick-up code base: pick-up levels, free mode, highway modes,
// each gated by its availability key.
#include "platform/Components.h"
#include "platform/Scenes.h"
#include "platform/Script.h"

class ModeSelection : public cw::Script {
public:
    cw::AsyncLoadHandle async;  // set by the code, not in the editor
    cw::ObjectRef LoadingPanel;
    cw::Ref<cw::Slider> LoadingSlider;
    cw::Ref<cw::Text> LoadingText;
    cw::ObjectRef VehicleSelecionPanel, Vehicleselectionscript;
    cw::ObjectRef ModeSelectionPanel, Modeselectionscript;
    cw::ObjectRef LevelSelectionPanel, Levelselectionscript;
    cw::ObjectRef SubModesPanel, subModeSelectionScript;
    cw::Ref<cw::AudioSource> ClickSource;

    void start() override;
    void onEnable() override;

    void LoadLevelSelection();
    void LoadFreeMode();
    void LoadHighwayRacerMode();
    void BackBtn();
    cw::Routine LoadBar(float maxLoadingTime);
    cw::Routine LoadScene(float maxLoadingTime);
    cw::Routine LoadSceneHighway(float maxLoadingTime);

    static void describe(cw::ClassBuilder<ModeSelection>& c);

private:
    void playClick();
    void openAllModes();
};
