#pragma once
// Loading cover of scene "MainMenu": keeps the menu hidden and its script off for
// the first seconds, then hands over to the main menu.
#include "platform/Components.h"
#include "platform/Script.h"

class loding : public cw::Script {
public:
    cw::ObjectRef lodingpnl, mainmanu;
    cw::ObjectRef mainsp;  // carries MainMenuScript_Quorvel, switched off in the scene
    cw::Ref<cw::AudioSource> sound;

    void start() override;
    cw::Routine Dlay();

    static void describe(cw::ClassBuilder<loding>& c);
};
