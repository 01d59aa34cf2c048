/*
 * Tests the menu script on a small hand-built scene, and the setting component on a smaller one at
 * the end. build() creates a fresh world with the script switched off, startMenu() enables it and
 * runs a frame, and open() does both, so a test can put values in place before the script starts.
 * The store belongs to the fixture and not to the world, which lets a second open() act as the
 * next visit to the menu. Effects are read from active flags, from the store and from the
 * recorder, which keeps played clips, opened links, listener volume and quit requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/Links.h"
#include "frontend/MainMenuScript_Quorvel.h"
#include "frontend/setting.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefStore.h"
#include "support/TempDir.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// A small main menu: the script on "Menu" (switched off until `startMenu`), its
// panels, sliders, sources and three pictures in each avatar and flag array.
struct MainMenuTest : ::testing::Test {
    // A pointer, so that the restart test can swap the in-memory store for one on a file.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    // Declared after the store, so the world goes first on destruction. build() replaces it to
    // open the scene anew.
    std::unique_ptr<TestWorld> t;
    // Being static and constexpr, it can be used in the scene lambda although that lambda captures
    // nothing.
    static constexpr int kPictures = 3;

    // The start picks Buttons for 0 and Wheel for 1 and leaves other numbers alone. Beginning from
    // Tilt therefore shows whether the start set the scheme or left it.
    void SetUp() override { VehicleSettings::controlScheme = ControlScheme::Tilt; }
    void TearDown() override { VehicleSettings::controlScheme = ControlScheme::Buttons; }

    // With no parent given, the object stands at the top level, where tests find it as "/" plus
    // its name.
    static ObjectRef make(World& w, const std::string& name, bool active = true, ObjectRef parent = {}) {
        GameObject& o = w.create(name, parent);
        o.setActive(active);
        return o.ref();
    }

    // Builds the scene with the menu script off, as the loading cover leaves it.
    void build() {
        // Destroys the old world before the new one is built. Assignment alone would construct the
        // new world first, and two would be alive at once.
        t.reset();
        t = std::make_unique<TestWorld>();
        t->world.scenes().registerScene("MainMenu", [](World& w) {
            GameObject& menu = w.create("Menu");
            auto& click = menu.addComponent<AudioSource>();
            // Differs from the 0.4 of the music source below, so a slider seeded from the wrong
            // source would be noticed.
            click.volume = 0.6f;
            auto& m = menu.addComponent<MainMenuScript_Quorvel>();
            // Has to come before the first step: an enabled script would start there, before a
            // test could set its listener volume or time scale.
            m.setEnabled(false);
            m.Click = AudioClip{"click"};
            m.MainMenuMusic = AudioClip{"menu_music"};
            m.ButtonsSound = &click;
            GameObject& music = w.create("Music");
            auto& musicSource = music.addComponent<AudioSource>();
            musicSource.volume = 0.4f;
            m.MusicSound = &musicSource;
            m.EarningTxt = &w.create("Cash").addComponent<Text>();
            m.user_name = &w.create("UserName").addComponent<Text>();
            m.SoundSlider = &w.create("SoundSlider").addComponent<Slider>();
            m.MusicSlider = &w.create("MusicSlider").addComponent<Slider>();
            m.MainmenuPanel = make(w, "MainmenuPanel");
            m.SettingsPanel = make(w, "SettingsPanel", false);
            m.ExitDialog = make(w, "ExitDialog", false);
            m.ExitDialogAnimator = &m.ExitDialog->addComponent<Animator>();
            m.VehicleSelectionPanel = make(w, "VehiclePanel", false);
            m.Vehicleselectionscript = make(w, "VehicleScript", false);
            m.profile_pnl = make(w, "ProfilePanel", false);
            m.instration_pnl = make(w, "InstructionPanel");
            m.main_profile_pnl = make(w, "ProfileForm", false);
            // Refers to the object that holds the script itself, so a menu action that hides it
            // switches the script off as well.
            m.MainmenuScript = menu.ref();
            // The highlights begin on Medium and Buttons, the choices of an empty store, so only a
            // start that really applies other saved choices can move them.
            m.LowBG = make(w, "LowBG", false);
            m.MediumBG = make(w, "MediumBG");
            m.HighBG = make(w, "HighBG", false);
            m.ButtonsBG = make(w, "ButtonsBG");
            m.WheelBG = make(w, "WheelBG", false);
            m.SoundOn = make(w, "SoundOn");
            // The check mark must be the first child, because the tests read it as child(0). The
            // marks begin in the sound-on state.
            make(w, "Check", true, m.SoundOn);
            m.SoundOff = make(w, "SoundOff");
            make(w, "Check", false, m.SoundOff);
            for (int i = 0; i < 4; ++i) m.stting_pnls.push_back(make(w, "Tab" + std::to_string(i), i == 0));
            // One pass fills all five picture lists, so an index picks the same avatar or flag
            // wherever it is drawn.
            for (int i = 0; i < kPictures; ++i) {
                const std::string n = std::to_string(i);
                m.Profile_Pic.push_back(make(w, "Pic" + n));
                m.main_profile_img.push_back(make(w, "BoxPic" + n));
                m.setting_prof_img.push_back(make(w, "SetPic" + n));
                m.Flag_pic.push_back(make(w, "Flag" + n));
                m.setting_flag_img.push_back(make(w, "SetFlag" + n));
            }
        });
        t->world.scenes().load("MainMenu");
        t->step();
    }
    // What the loading cover does 8 s after the scene opens.
    void startMenu() {
        // Enabling alone is not enough: the step that follows lets the script start and run its
        // first frame.
        menu().setEnabled(true);
        t->step();
    }
    void open() {
        build();
        startMenu();
    }
    MainMenuScript_Quorvel& menu() { return *t->world.find("/Menu")->getComponent<MainMenuScript_Quorvel>(); }
    bool shown(const std::string& path) { return t->world.find(path)->activeSelf(); }
    // Each matching play adds 1, the comparison being a bool. The count covers the whole life of
    // the world, so tests compare it with an earlier reading. Music and looped plays are left out.
    int clicks() const {
        int n = 0;
        for (auto& p : t->rec.audio.plays) n += p.clip == "click" && p.oneShot;
        return n;
    }
};

TEST_F(MainMenuTest, FirstStartWithAnEmptyStore) {
    build();
    // Neither 0 nor 1, so the later check for full volume proves that the start turned the sound
    // on.
    t->rec.audio.listenerVolume = 0.3f;
    // A full second passes with the script off, and neither the store nor the panels may change.
    t->run(1.0);
    EXPECT_FALSE(PrefStore::HasKey("QualityIndex")) << "nothing happens before the script is switched on";
    EXPECT_FALSE(shown("/ProfilePanel"));

    t->world.time().timeScale = 0.5f;
    startMenu();
    EXPECT_EQ(t->world.time().timeScale, 1.0f);
    EXPECT_EQ(t->rec.app.targetFrameRate, 0);
    EXPECT_EQ(t->rec.app.sleepTimeout, -1);
    // The fallback of -1 separates a missing key from a stored number: the first start must really
    // write 1.
    EXPECT_EQ(PrefStore::GetInt("QualityIndex", -1), 1);
    EXPECT_EQ(t->rec.app.qualityLevel, 1);
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 1.0f) << "sound on";
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Buttons);
    // Nothing is saved yet, so the sliders take their positions from the sources, 0.6 and 0.4.
    EXPECT_FLOAT_EQ(menu().SoundSlider->value(), 0.6f) << "seeded by the button source";
    EXPECT_FLOAT_EQ(menu().MusicSlider->value(), 0.4f) << "seeded by the music source";
    EXPECT_EQ(menu().MusicSound->clip.name, "menu_music");
    EXPECT_TRUE(menu().MusicSound->isPlaying());
    EXPECT_TRUE(shown("/MainmenuPanel"));
    EXPECT_TRUE(shown("/ProfilePanel"));
    EXPECT_TRUE(shown("/InstructionPanel"));
    EXPECT_EQ(menu().EarningTxt->text, "0");
    EXPECT_EQ(menu().user_name->text, "");
    EXPECT_EQ(t->warnings(), 0);
}

// A start applies every saved choice and the settings panel opens showing them.
TEST_F(MainMenuTest, StartAppliesSavedSettingsAndThePanelShowsThem) {
    // The saved values differ from what the scene starts with, so a setting that was not applied
    // would keep its old value and fail.
    PrefStore::SetInt("QualityIndex", 2);
    PrefStore::SetInt("SoundSetting", 1);
    PrefStore::SetInt("ControlIndex", 1);
    PrefStore::SetFloat("SoundVolume", 0.25f);
    PrefStore::SetFloat("MusicVolume", 0.75f);
    PrefStore::SetInt("insraction_pnl", 1);
    PrefStore::SetInt("TotalCash", 1234);
    PrefStore::SetString("Name", "Ayesha");
    open();
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 2) << "a saved quality is not overwritten";
    EXPECT_EQ(menu().QIndex, 2);
    EXPECT_EQ(t->rec.app.qualityLevel, 2);
    // The sound switch acts on the listener, while the saved volume of 0.25 goes to the button
    // source. Sound off therefore silences everything and still keeps the volume.
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Wheel);
    EXPECT_FLOAT_EQ(menu().SoundSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(menu().MusicSlider->value(), 0.75f);
    EXPECT_FLOAT_EQ(menu().ButtonsSound->volume, 0.25f);
    EXPECT_FLOAT_EQ(menu().MusicSound->volume, 0.75f) << "the music plays at its saved volume";
    // Exactly one quality button and one control button are lit, and the two groups do not affect
    // each other.
    for (auto [path, lit] : {std::pair{"/LowBG", false}, {"/MediumBG", false}, {"/HighBG", true},
                             {"/ButtonsBG", false}, {"/WheelBG", true}})
        EXPECT_EQ(shown(path), lit) << path;
    EXPECT_FALSE(t->world.find("/SoundOn")->child(0)->activeSelf());
    EXPECT_TRUE(t->world.find("/SoundOff")->child(0)->activeSelf());
    EXPECT_FALSE(shown("/ProfilePanel"));
    EXPECT_FALSE(shown("/InstructionPanel"));
    EXPECT_TRUE(shown("/MainmenuPanel"));
    EXPECT_EQ(menu().EarningTxt->text, "1234");
    EXPECT_EQ(menu().user_name->text, "Ayesha");
}

TEST_F(MainMenuTest, StartReadsSoundAndControlChoices) {
    struct Case {
        int sound;
        float volume;  // listener volume after start, from 0.3
        int control;
        ControlScheme scheme;  // from Tilt
    };
    // Only 0 and 1 are acted on. With 2, -1 or 7 the listener stays at 0.3 and the scheme at Tilt,
    // yet SIndex and CIndex still hold the stored number.
    for (Case c : {Case{0, 1.0f, 0, ControlScheme::Buttons}, Case{1, 0.0f, 1, ControlScheme::Wheel},
                   Case{2, 0.3f, 2, ControlScheme::Tilt}, Case{-1, 0.3f, 7, ControlScheme::Tilt}}) {
        SCOPED_TRACE("SoundSetting " + std::to_string(c.sound) + ", ControlIndex " + std::to_string(c.control));
        PrefStore::SetInt("SoundSetting", c.sound);
        PrefStore::SetInt("ControlIndex", c.control);
        // Needed in each pass, because the pass before may have changed the static scheme.
        VehicleSettings::controlScheme = ControlScheme::Tilt;
        build();
        // Goes between build() and startMenu(): the recorder belongs to the new world, and the
        // start must find this value.
        t->rec.audio.listenerVolume = 0.3f;
        startMenu();
        EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, c.volume);
        EXPECT_EQ(VehicleSettings::controlScheme, c.scheme);
        EXPECT_EQ(menu().SIndex, c.sound);
        EXPECT_EQ(menu().CIndex, c.control);
    }
}

TEST_F(MainMenuTest, SettingSaveWritesTheChoicesAndTheNextStartKeepsThem) {
    open();
    menu().SettingBtn();
    EXPECT_TRUE(shown("/SettingsPanel"));
    EXPECT_FALSE(shown("/MainmenuPanel"));
    menu().GameQuality(2);
    menu().GameControls(1);
    menu().SoundControl(1);
    menu().SoundSlider->setValue(0.3f);
    menu().MusicSlider->setValue(0.8f);
    // Slider and source are set apart, 0.3 against 0.5, so the saved number shows which one is
    // written. For sound it is the source, for music the slider.
    menu().ButtonsSound->volume = 0.5f;
    // The 1 was written by the first start. Choosing High has already changed the running quality
    // but not the store.
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 1) << "quality is kept only by saving";
    // Read after the choices above, which make clicks of their own, so that the save accounts for
    // exactly one more.
    const int before = clicks();
    menu().SettingSave();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 2);
    EXPECT_EQ(PrefStore::GetInt("ControlIndex"), 1);
    EXPECT_EQ(PrefStore::GetInt("SoundSetting"), 1);
    EXPECT_FLOAT_EQ(PrefStore::GetFloat("SoundVolume"), 0.5f) << "the button source's volume";
    EXPECT_FLOAT_EQ(PrefStore::GetFloat("MusicVolume"), 0.8f) << "the music slider's position";
    EXPECT_FALSE(shown("/SettingsPanel"));
    EXPECT_TRUE(shown("/MainmenuPanel"));

    open();  // the menu scene opens again
    EXPECT_EQ(t->rec.app.qualityLevel, 2);
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 2);
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Wheel);
    // 0.5 is what the save took from the source; the slider's earlier 0.3 was not kept.
    EXPECT_FLOAT_EQ(menu().SoundSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(menu().MusicSlider->value(), 0.8f);

    // Saving again untouched writes back what was saved, not the defaults.
    menu().SettingBtn();
    // A save writes all the fields, touched or not, so the start must have loaded them from the
    // store. Otherwise this press would put defaults over the player's choices.
    menu().SettingSave();
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 2);
    EXPECT_EQ(PrefStore::GetInt("ControlIndex"), 1);
    EXPECT_EQ(PrefStore::GetInt("SoundSetting"), 1);
    EXPECT_FLOAT_EQ(PrefStore::GetFloat("MusicVolume"), 0.8f);
}

// High quality, the wheel, sound off and quieter music, saved, then the game quits and starts
// again on the same file: every choice is in force and shown, and saving again keeps them.
TEST_F(MainMenuTest, SavedSettingsSurviveARestartOfTheStore) {
    cwtest::TempDir dir("cw-settings");
    // Drops the in-memory store first, so that two stores do not exist at the same time. The
    // assignment below would otherwise create the second before releasing the first.
    store.reset();
    store = std::make_unique<PrefStore>(dir / "progress.db");
    open();
    menu().SettingBtn();
    menu().GameQuality(2);
    menu().GameControls(1);
    menu().SoundControl(1);
    menu().MusicSlider->setValue(0.35f);
    menu().SettingSave();
    // The test stops here if the file was not written, since the second half would then say
    // nothing about loading.
    ASSERT_TRUE(store->commit());
    // The world goes before the store, the same order in which the fixture takes them down.
    t.reset();
    store.reset();  // quit

    store = std::make_unique<PrefStore>(dir / "progress.db");
    // The static scheme survives this imitated quit and would still be Wheel. Resetting it means
    // that the Wheel found after open() must have come from the file.
    VehicleSettings::controlScheme = ControlScheme::Buttons;
    open();
    EXPECT_EQ(t->rec.app.qualityLevel, 2);
    EXPECT_TRUE(shown("/HighBG"));
    EXPECT_FALSE(shown("/MediumBG"));
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Wheel);
    EXPECT_TRUE(shown("/WheelBG"));
    EXPECT_FALSE(shown("/ButtonsBG"));
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);
    EXPECT_TRUE(t->world.find("/SoundOff")->child(0)->activeSelf());
    EXPECT_FLOAT_EQ(menu().MusicSlider->value(), 0.35f);
    EXPECT_FLOAT_EQ(menu().MusicSound->volume, 0.35f);
    menu().SettingBtn();
    menu().SettingSave();
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 2) << "not Medium over the stored High";
    EXPECT_EQ(PrefStore::GetInt("SoundSetting"), 1);
    EXPECT_FLOAT_EQ(PrefStore::GetFloat("MusicVolume"), 0.35f);
}

TEST_F(MainMenuTest, ControlChoiceIsWrittenAtOnce) {
    open();
    int before = clicks();
    menu().GameControls(1);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(PrefStore::GetInt("ControlIndex"), 1);
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Wheel);
    // A number with no scheme is stored as it is, and the scheme stays at the Wheel chosen before.
    // A later start leaves the scheme alone for such a number too.
    menu().GameControls(4);
    EXPECT_EQ(PrefStore::GetInt("ControlIndex"), 4) << "other numbers are written too";
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Wheel) << "and change nothing else";
    menu().GameControls(0);
    EXPECT_EQ(PrefStore::GetInt("ControlIndex"), 0);
    EXPECT_EQ(VehicleSettings::controlScheme, ControlScheme::Buttons);
}

TEST_F(MainMenuTest, QualityChoiceHighlightsItsButtonAndAppliesAtOnce) {
    open();
    struct Case {
        int q;
        bool low, medium, high;
    };
    // For 5 and -1 Medium is the lit button, while the number itself is passed on unchanged to the
    // quality level and QIndex.
    for (Case c : {Case{0, true, false, false}, Case{2, false, false, true}, Case{1, false, true, false},
                   Case{5, false, true, false}, Case{-1, false, true, false}}) {
        SCOPED_TRACE("quality " + std::to_string(c.q));
        const int before = clicks();
        menu().GameQuality(c.q);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(t->rec.app.qualityLevel, c.q);
        EXPECT_EQ(menu().QIndex, c.q);
        EXPECT_EQ(shown("/LowBG"), c.low);
        EXPECT_EQ(shown("/MediumBG"), c.medium);
        EXPECT_EQ(shown("/HighBG"), c.high);
    }
    // Five choices later the store still holds the 1 from the first start, because only saving
    // writes the quality.
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 1);
}

TEST_F(MainMenuTest, SoundSwitchMovesTheCheckMarksWithoutAClick) {
    open();
    const int before = clicks();
    menu().SoundControl(1);
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);
    EXPECT_FALSE(menu().SoundOn->child(0)->activeSelf());
    EXPECT_TRUE(menu().SoundOff->child(0)->activeSelf());
    // An unknown number is remembered in SIndex but moves neither the volume nor the check marks,
    // so sound stays off as the call before left it.
    menu().SoundControl(3);
    EXPECT_EQ(menu().SIndex, 3);
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.0f);
    EXPECT_TRUE(menu().SoundOff->child(0)->activeSelf());
    menu().SoundControl(0);
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 1.0f);
    EXPECT_TRUE(menu().SoundOn->child(0)->activeSelf());
    EXPECT_FALSE(menu().SoundOff->child(0)->activeSelf());
    // Unlike the quality and control buttons, the sound switch plays no click.
    EXPECT_EQ(clicks(), before);
    EXPECT_FALSE(PrefStore::HasKey("SoundSetting")) << "kept only by saving";
}

TEST_F(MainMenuTest, BackKeyShowsTheExitDialogAndNoClosesItAfterPointEightSeconds) {
    open();
    t->rec.input.backKey = true;
    t->step();
    EXPECT_TRUE(shown("/ExitDialog"));
    // Closes the dialog at once, but the back key is still down, so the next frame opens it again.
    menu().ExitNo();
    t->step();
    EXPECT_TRUE(shown("/ExitDialog")) << "held: shown again every frame";
    // The key has to be up, with a frame run, before the closing is tested; otherwise the dialog
    // would keep coming back.
    t->rec.input.backKey = false;
    t->step();

    menu().ExitNoClick();
    // "true" is the name of the animator's parameter, not its value.
    EXPECT_TRUE(menu().ExitDialogAnimator->getBool("true"));
    // The runs of 0.76 s and 0.06 s add up to 0.82 s and so bracket the delay of 0.8 s, with a
    // little room for the length of a frame.
    t->run(0.76);
    EXPECT_TRUE(shown("/ExitDialog"));
    t->run(0.06);
    EXPECT_FALSE(shown("/ExitDialog"));
    EXPECT_TRUE(shown("/MainmenuPanel"));
}

TEST_F(MainMenuTest, ExitDialogButtons) {
    open();
    menu().ExitClick();
    EXPECT_TRUE(shown("/ExitDialog"));
    EXPECT_FALSE(shown("/MainmenuPanel"));
    // Opening the dialog must not quit by itself; the request comes with Yes.
    EXPECT_FALSE(t->rec.app.quitRequested);
    menu().ExitYesClick();
    EXPECT_TRUE(t->rec.app.quitRequested);
}

TEST_F(MainMenuTest, EveryFrameShowsTheChosenPicturesNameAndCash) {
    open();
    // Written after the start, so the pictures and labels can only follow if the frame reads the
    // store again. The two picture numbers differ, so a mixed-up key would show.
    PrefStore::SetInt("PIC", 2);
    PrefStore::SetInt("flag", 1);
    PrefStore::SetString("Name", "Bilal");
    PrefStore::SetInt("TotalCash", 750);
    t->step();
    for (const char* arr : {"/Pic", "/BoxPic", "/SetPic"})
        for (int i = 0; i < kPictures; ++i) EXPECT_EQ(shown(arr + std::to_string(i)), i == 2) << arr << i;
    for (const char* arr : {"/Flag", "/SetFlag"})
        for (int i = 0; i < kPictures; ++i) EXPECT_EQ(shown(arr + std::to_string(i)), i == 1) << arr << i;
    EXPECT_EQ(menu().user_name->text, "Bilal");
    EXPECT_EQ(menu().EarningTxt->text, "750");
}

TEST_F(MainMenuTest, PlayLeadsToTheGarageAndEditBringsTheMenuScriptBack) {
    open();
    const int before = clicks();
    menu().PlayClick();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(shown("/MainmenuPanel"));
    // Play turns off the script's own object, so its frames stop while the garage is open.
    EXPECT_FALSE(shown("/Menu"));
    EXPECT_TRUE(shown("/VehiclePanel"));
    EXPECT_TRUE(shown("/VehicleScript"));
    // A direct call works although the object is off, and it must switch that object on again, or
    // the menu would stay without its script.
    menu().Edit();
    EXPECT_TRUE(shown("/ProfilePanel"));
    EXPECT_TRUE(shown("/ProfileForm"));
    EXPECT_TRUE(shown("/Menu"));
}

TEST_F(MainMenuTest, SettingsTabsShowExactlyOne) {
    open();
    // The order matters: the position of a method here is the number of the tab it must show.
    const std::vector<void (MainMenuScript_Quorvel::*)()> ops{
        &MainMenuScript_Quorvel::genral_seting, &MainMenuScript_Quorvel::control_pnl,
        &MainMenuScript_Quorvel::quailty_pnls, &MainMenuScript_Quorvel::cridet_panl};
    // Tab 0 is the one shown in the fresh scene, so it is visited after others, when showing it
    // takes a real change.
    for (int tab : {2, 3, 0, 1}) {
        (menu().*ops[static_cast<size_t>(tab)])();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown("/Tab" + std::to_string(i)), i == tab) << tab << " " << i;
    }
    menu().SettingBtn();
    menu().SettingOffBtn();
    EXPECT_FALSE(shown("/SettingsPanel"));
    EXPECT_TRUE(shown("/MainmenuPanel"));
}

TEST_F(MainMenuTest, InstructionFlagSkipsThePanelsFromTheNextStart) {
    open();
    EXPECT_TRUE(shown("/ProfilePanel"));
    menu().value();
    EXPECT_EQ(PrefStore::GetInt("insraction_pnl"), 1);
    // Opens a new world on the same store, where the flag written by value() is all that differs
    // from the first start.
    open();
    EXPECT_FALSE(shown("/ProfilePanel"));
    EXPECT_FALSE(shown("/InstructionPanel"));
}

TEST_F(MainMenuTest, LinksAndSliders) {
    open();
    menu().RateUsClick();
    menu().MoreAppClick();
    menu().PrivacyPolicyClick();
    // Must hold before the list is indexed below.
    ASSERT_EQ(t->rec.app.openedUrls.size(), 3u);
    // The store link is the fixed address followed by the app's own identifier.
    EXPECT_EQ(t->rec.app.openedUrls[0], std::string(Links::StoreDetails) + t->rec.app.identifier);
    EXPECT_EQ(t->rec.app.openedUrls[1], Links::DeveloperPage);
    EXPECT_EQ(t->rec.app.openedUrls[2], Links::PrivacyPolicy);

    menu().SoundSlider->setValue(0.2f);
    menu().MusicSlider->setValue(0.7f);
    // UpdateSound() and UpdateMusic() both write the listener volume, each from its own slider, so
    // the later call wins: first 0.2, then 0.7.
    menu().UpdateSound();
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.2f);
    menu().UpdateMusic();
    EXPECT_FLOAT_EQ(t->rec.audio.listenerVolume, 0.7f);
}

TEST(MainMenuSettingTest, SlidersDriveTheirSourcesEveryFrame) {
    TestWorld t([](World& w) {
        auto& s = w.create("Settings").addComponent<setting>();
        s.gamesound = w.create("Game").ref();
        s.gamesound->addComponent<AudioSource>();
        // The music slider drives this source, not the game sound, as the 0.8 found on it at the
        // end shows.
        s.clicksound = w.create("ClickSrc").ref();
        s.clicksound->addComponent<AudioSource>();
        s.volumeslider = &w.create("Volume").addComponent<Slider>();
        s.musicslider = &w.create("MusicS").addComponent<Slider>();
    });
    t.world.find("/Volume")->getComponent<Slider>()->setValue(0.25f);
    t.world.find("/MusicS")->getComponent<Slider>()->setValue(0.8f);
    // Moving a slider is not enough for the check; the component copies the values in its frame.
    t.step();
    EXPECT_FLOAT_EQ(t.world.find("/Game")->getComponent<AudioSource>()->volume, 0.25f);
    EXPECT_FLOAT_EQ(t.world.find("/ClickSrc")->getComponent<AudioSource>()->volume, 0.8f);
}

} // namespace
