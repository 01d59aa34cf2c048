#pragma once
// The hub of scene "Privicypanel": main buttons, garage, settings and exit panels.
// It opens on the panel a returning level asked for.
#include <string>

#include "platform/Components.h"
#include "platform/Script.h"

class MainMenu : public cw::Script {
public:
    cw::ObjectRef setting, exit, mainbtn, mode, garage;
    cw::Ref<cw::Text> coin;

    void awake() override;

    void Play();
    void SettingP();
    void settingback();
    void ExitE();
    void Yes();
    void No();
    void Rateus();
    void PrivacyPolicy();
    void SoundOn();
    void Soundoff();
    void touch();
    void tilt();
    void steering();
    void Ad(std::string link);

    static void describe(cw::ClassBuilder<MainMenu>& c);
};
