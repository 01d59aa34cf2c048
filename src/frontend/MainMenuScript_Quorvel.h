#pragma once
// Main menu of scene "MainMenu": cash, profile badge, settings, exit dialog, links,
// and the way on to the garage. Applies the saved settings whenever it starts.
#include "platform/Components.h"
#include "platform/Script.h"

class MainMenuScript_Quorvel : public cw::Script {
public:
    // Empty until the first awake, so other code must not use it earlier than that.
    static cw::Ref<MainMenuScript_Quorvel> instance;

    cw::AudioClip Click, MainMenuMusic;
    cw::Ref<cw::Text> EarningTxt, user_name;
    cw::Ref<cw::Slider> SoundSlider, MusicSlider;
    int QIndex = 0, CIndex = 0, SIndex = 0;
    cw::ObjectRef ExitDialog, SettingsPanel, MainmenuPanel;
    cw::ObjectRef VehicleSelectionPanel, Vehicleselectionscript;
    cw::ObjectRef profile_pnl, instration_pnl, main_profile_pnl;
    cw::ObjectRef MainmenuScript;
    cw::ObjectRef LowBG, MediumBG, HighBG;
    cw::ObjectRef ButtonsBG, WheelBG;  // highlight of the chosen steering, as the quality's
    cw::ObjectRef SoundOn, SoundOff;  // child 0 of each is its check mark
    cw::Ref<cw::Animator> ExitDialogAnimator;
    cw::Ref<cw::AudioSource> ButtonsSound, MusicSound;
    // Settings tabs, indexed 0 to 3 in the order general, control, quality, credits.
    cw::Array<cw::ObjectRef> stting_pnls;
    // Three displays of the same avatar. They share one stored index, so their order and length
    // must agree.
    cw::Array<cw::ObjectRef> Profile_Pic, main_profile_img, setting_prof_img;
    cw::Array<cw::ObjectRef> Flag_pic, setting_flag_img;

    void awake() override;
    void start() override;
    void update() override;

    void PlayClick();
    void SettingBtn();
    void SettingOffBtn();
    void ExitClick();
    void ExitYesClick();
    // Starts the closing of the exit dialog; ExitNo completes it after a delay.
    void ExitNoClick();
    void ExitNo();
    void MoreAppClick();
    void RateUsClick();
    void PrivacyPolicyClick();
    void UpdateSound();
    void UpdateMusic();
    void GameQuality(int QNum);
    void GameControls(int CNum);
    void SoundControl(int SoundIndex);
    void SettingSave();
    void genral_seting();
    void control_pnl();
    void quailty_pnls();
    void cridet_panl();
    void Edit();
    void value();
    cw::Routine accept();

    static void describe(cw::ClassBuilder<MainMenuScript_Quorvel>& c);

private:
    void playClickSound();
    void applyControlScheme(int index);
    void showSettingsTab(int tab);
    void showQuality(int index);
    void showSoundMarks(int index);
    void showControls(int index);
};
