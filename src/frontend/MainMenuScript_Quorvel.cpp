/*
 * Runs a menu screen whose state lives in PrefStore. At start the saved settings are read, applied
 * to the audio, quality and steering, and copied into QIndex, CIndex and SIndex, which the
 * settings handlers then change. On each frame update() reads cash, name, flag and picture from
 * the store again, so a value written elsewhere appears without any call to this class. Button
 * handlers mostly switch panels on and off. Quality and sound choices take effect at once but
 * reach the store only through SettingSave(), while the steering choice is stored as soon as it is
 * made.
 */
#include "frontend/MainMenuScript_Quorvel.h"

#include "frontend/Links.h"
#include "frontend/MenuWidgets.h"
#include "platform/Vehicle.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

cw::Ref<MainMenuScript_Quorvel> MainMenuScript_Quorvel::instance;

// A later object of this class that awakes takes over the static reference, so it names the latest
// one, and it is not set before this has run.
void MainMenuScript_Quorvel::awake() { instance = this; }

void MainMenuScript_Quorvel::start() {
    time().timeScale = 1;
    app().targetFrameRate = 0;
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    app().sleepTimeout = -1;

    // Medium on a first start; a quality the player saved is kept.
    if (!PrefStore::HasKey(Keys::QualityIndex)) PrefStore::SetInt(Keys::QualityIndex, 1);

    MusicSound->clip = MainMenuMusic;
    MusicSound->play();

    // The source's own volume is the fallback when nothing is saved, so a first start keeps the
    // level set on the source. The sliders must be filled before the two volumes are read back
    // from them below.
    SoundSlider->setValue(PrefStore::GetFloat(Keys::SoundVolume, ButtonsSound->volume));
    MusicSlider->setValue(PrefStore::GetFloat(Keys::MusicVolume, MusicSound->volume));
    // The saved volumes are heard at once, not only once the settings panel has been opened.
    ButtonsSound->volume = SoundSlider->value();
    MusicSound->volume = MusicSlider->value();

    // Read after the default above is written: on a first start 1 is stored, QIndex becomes 1 and
    // MediumBG is the highlight switched on.
    QIndex = PrefStore::GetInt(Keys::QualityIndex);
    app().qualityLevel = QIndex;

    SIndex = PrefStore::GetInt(Keys::SoundSetting);
    // 0 is sound on and 1 is mute. Another value leaves the listener volume as it was.
    if (SIndex == 0) audio().listenerVolume = 1;
    else if (SIndex == 1) audio().listenerVolume = 0;

    CIndex = PrefStore::GetInt(Keys::ControlIndex);
    applyControlScheme(CIndex);

    // The settings panel opens on what is in force, so saving it again keeps it.
    showQuality(QIndex);
    showSoundMarks(SIndex);
    showControls(CIndex);

    // Clears the badges until update() shows the saved picture and flag.
    menu::hideAll(Profile_Pic);
    menu::hideAll(Flag_pic);

    // The marker is 1 once value() has run. Until then every start opens the profile panel along
    // with the main panel, and instration_pnl keeps the state it already had.
    if (PrefStore::GetInt(Keys::insraction_pnl) == 1) {
        profile_pnl->setActive(false);
        instration_pnl->setActive(false);
        MainmenuPanel->setActive(true);
    } else {
        MainmenuPanel->setActive(true);
        profile_pnl->setActive(true);
    }
}

void MainMenuScript_Quorvel::update() {
    menu::showNumber(EarningTxt, PrefStore::GetInt(Keys::TotalCash));
    if (input().backKeyDown()) ExitDialog->setActive(true);

    // One saved index serves both flag lists, and one picture index serves three lists, so the
    // lists must keep their entries in the same order or the menu and the settings panel would
    // show different choices.
    const int flag = PrefStore::GetInt(Keys::flag);
    menu::showOnly(Flag_pic, flag);
    menu::showOnly(setting_flag_img, flag);
    const int pic = PrefStore::GetInt(Keys::PIC);
    menu::showOnly(Profile_Pic, pic);
    menu::showOnly(main_profile_img, pic);
    menu::showOnly(setting_prof_img, pic);

    user_name->text = PrefStore::GetString(Keys::Name);
}

void MainMenuScript_Quorvel::playClickSound() {
    // Plays through the audio source on this script's own object, not through ButtonsSound;
    // without such a source the click is silent.
    if (auto source = gameObject().getComponent<cw::AudioSource>()) source->playOneShot(Click);
}

// 0 buttons, 1 wheel; other values keep the scheme in force.
void MainMenuScript_Quorvel::applyControlScheme(int index) {
    if (index == 0) cw::VehicleSettings::controlScheme = cw::ControlScheme::Buttons;
    else if (index == 1) cw::VehicleSettings::controlScheme = cw::ControlScheme::Wheel;
}

void MainMenuScript_Quorvel::showQuality(int index) {
    // An index outside 0 to 2 keeps the present highlight. Without this check a value such as 3
    // would switch all three off.
    if (index < 0 || index > 2) return;
    LowBG->setActive(index == 0);
    MediumBG->setActive(index == 1);
    HighBG->setActive(index == 2);
}

void MainMenuScript_Quorvel::showSoundMarks(int index) {
    if (index != 0 && index != 1) return;
    SoundOn->child(0)->setActive(index == 0);
    SoundOff->child(0)->setActive(index == 1);
}

// Scenes without the two highlights keep working.
void MainMenuScript_Quorvel::showControls(int index) {
    if (index != 0 && index != 1) return;
    if (cw::GameObject* b = ButtonsBG.get()) b->setActive(index == 0);
    if (cw::GameObject* w = WheelBG.get()) w->setActive(index == 1);
}

void MainMenuScript_Quorvel::showSettingsTab(int tab) {
    // Exactly one panel stays on when tab is a valid index: tab 2 of four panels turns off 0, 1
    // and 3. An index past the end turns all of them off.
    for (int i = 0; i < stting_pnls.size(); ++i) stting_pnls[i]->setActive(i == tab);
}

void MainMenuScript_Quorvel::PlayClick() {
    playClickSound();
    MainmenuPanel->setActive(false);
    MainmenuScript->setActive(false);
    VehicleSelectionPanel->setActive(true);
    Vehicleselectionscript->setActive(true);
}

void MainMenuScript_Quorvel::SettingBtn() {
    playClickSound();
    SettingsPanel->setActive(true);
    MainmenuPanel->setActive(false);
}

void MainMenuScript_Quorvel::SettingOffBtn() {
    playClickSound();
    SettingsPanel->setActive(false);
    MainmenuPanel->setActive(true);
}

void MainMenuScript_Quorvel::ExitClick() {
    ExitDialog->setActive(true);
    MainmenuPanel->setActive(false);
}

void MainMenuScript_Quorvel::ExitYesClick() { app().quit(); }

void MainMenuScript_Quorvel::ExitNoClick() {
    ExitDialogAnimator->setBool("true", true);
    // The dialog stays active for 0.8 s after the animator flag is set, then ExitNo() hides it and
    // brings the main panel back. The method is found by its name as text, so renaming it means
    // changing this string too.
    invoke("ExitNo", 0.8f);
}

void MainMenuScript_Quorvel::ExitNo() {
    ExitDialog->setActive(false);
    MainmenuPanel->setActive(true);
}

void MainMenuScript_Quorvel::MoreAppClick() { app().openUrl(Links::DeveloperPage); }

void MainMenuScript_Quorvel::RateUsClick() { app().openUrl(std::string(Links::StoreDetails) + app().identifier); }

void MainMenuScript_Quorvel::PrivacyPolicyClick() { app().openUrl(Links::PrivacyPolicy); }

void MainMenuScript_Quorvel::UpdateSound() { audio().listenerVolume = SoundSlider->value(); }

void MainMenuScript_Quorvel::UpdateMusic() { audio().listenerVolume = MusicSlider->value(); }

void MainMenuScript_Quorvel::GameQuality(int QNum) {
    // Held in QIndex and applied now, but not stored. Leaving by SettingOffBtn() keeps the new
    // quality in force, yet the next start() goes back to the stored one.
    QIndex = QNum;
    playClickSound();
    showQuality(QNum);
    app().qualityLevel = QIndex;
}

void MainMenuScript_Quorvel::GameControls(int CNum) {
    CIndex = CNum;
    playClickSound();
    applyControlScheme(CIndex);
    showControls(CIndex);
    // Stored here, so the steering choice survives even if the settings panel is closed without
    // saving.
    PrefStore::SetInt(Keys::ControlIndex, CIndex);
}

void MainMenuScript_Quorvel::SoundControl(int SoundIndex) {
    // Kept only in the field until SettingSave() writes it, as with the quality.
    SIndex = SoundIndex;
    if (SoundIndex == 0) audio().listenerVolume = 1;
    else if (SoundIndex == 1) audio().listenerVolume = 0;
    showSoundMarks(SoundIndex);
}

void MainMenuScript_Quorvel::SettingSave() {
    playClickSound();
    PrefStore::SetFloat(Keys::SoundVolume, ButtonsSound->volume);
    // The music slider's own position: saving the sound slider's here lost every music change.
    PrefStore::SetFloat(Keys::MusicVolume, MusicSlider->value());
    // The three fields were loaded by start(), so a setting the player did not touch is written
    // back with its loaded value.
    PrefStore::SetInt(Keys::QualityIndex, QIndex);
    PrefStore::SetInt(Keys::ControlIndex, CIndex);
    PrefStore::SetInt(Keys::SoundSetting, SIndex);
    SettingsPanel->setActive(false);
    MainmenuPanel->setActive(true);
}

// The numbers passed by these four handlers are positions in stting_pnls, so reordering that list
// changes which panel each button opens.
void MainMenuScript_Quorvel::genral_seting() { showSettingsTab(0); }
void MainMenuScript_Quorvel::control_pnl() { showSettingsTab(1); }
void MainMenuScript_Quorvel::quailty_pnls() { showSettingsTab(2); }
void MainMenuScript_Quorvel::cridet_panl() { showSettingsTab(3); }

void MainMenuScript_Quorvel::Edit() {
    profile_pnl->setActive(true);
    main_profile_pnl->setActive(true);
    MainmenuScript->setActive(true);
}

// Changes nothing on screen; the marker is read by the next start(), which then skips the profile
// panel.
void MainMenuScript_Quorvel::value() { PrefStore::SetInt(Keys::insraction_pnl, 1); }

cw::Routine MainMenuScript_Quorvel::accept() { co_await cw::waitSeconds(0.1); }

void MainMenuScript_Quorvel::describe(cw::ClassBuilder<MainMenuScript_Quorvel>& c) {
    using M = MainMenuScript_Quorvel;
    // The names are plain text, separate from the C++ identifiers, so renaming a member does not
    // rename its entry. The private helpers are not registered.
    c.field("Click", &M::Click).field("MainMenuMusic", &M::MainMenuMusic)
        .field("EarningTxt", &M::EarningTxt).field("user_name", &M::user_name)
        .field("SoundSlider", &M::SoundSlider).field("MusicSlider", &M::MusicSlider)
        .field("QIndex", &M::QIndex).field("CIndex", &M::CIndex).field("SIndex", &M::SIndex)
        .field("ExitDialog", &M::ExitDialog).field("SettingsPanel", &M::SettingsPanel)
        .field("MainmenuPanel", &M::MainmenuPanel)
        .field("VehicleSelectionPanel", &M::VehicleSelectionPanel)
        .field("Vehicleselectionscript", &M::Vehicleselectionscript)
        .field("profile_pnl", &M::profile_pnl).field("instration_pnl", &M::instration_pnl)
        .field("main_profile_pnl", &M::main_profile_pnl).field("MainmenuScript", &M::MainmenuScript)
        .field("LowBG", &M::LowBG).field("MediumBG", &M::MediumBG).field("HighBG", &M::HighBG)
        .field("ButtonsBG", &M::ButtonsBG).field("WheelBG", &M::WheelBG)
        .field("SoundOn", &M::SoundOn).field("SoundOff", &M::SoundOff)
        .field("ExitDialogAnimator", &M::ExitDialogAnimator)
        .field("ButtonsSound", &M::ButtonsSound).field("MusicSound", &M::MusicSound)
        .field("stting_pnls", &M::stting_pnls)
        .field("Profile_Pic", &M::Profile_Pic).field("main_profile_img", &M::main_profile_img)
        .field("setting_prof_img", &M::setting_prof_img)
        .field("Flag_pic", &M::Flag_pic).field("setting_flag_img", &M::setting_flag_img)
        .op("PlayClick", &M::PlayClick).op("SettingBtn", &M::SettingBtn).op("SettingOffBtn", &M::SettingOffBtn)
        .op("ExitClick", &M::ExitClick).op("ExitYesClick", &M::ExitYesClick).op("ExitNoClick", &M::ExitNoClick)
        .op("ExitNo", &M::ExitNo).op("MoreAppClick", &M::MoreAppClick).op("RateUsClick", &M::RateUsClick)
        .op("PrivacyPolicyClick", &M::PrivacyPolicyClick).op("UpdateSound", &M::UpdateSound)
        .op("UpdateMusic", &M::UpdateMusic).op("GameQuality", &M::GameQuality)
        .op("GameControls", &M::GameControls).op("SoundControl", &M::SoundControl)
        .op("SettingSave", &M::SettingSave).op("genral_seting", &M::genral_seting)
        .op("control_pnl", &M::control_pnl).op("quailty_pnls", &M::quailty_pnls)
        .op("cridet_panl", &M::cridet_panl).op("Edit", &M::Edit).op("value", &M::value)
        .routine("accept", &M::accept)
        .staticField("instance", &M::instance);
}

CW_REGISTER(MainMenuScript_Quorvel);
