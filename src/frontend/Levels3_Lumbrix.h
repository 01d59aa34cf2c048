#pragma once
// Mode-3 off-road level list: opens each button whose completion marker is set and loads
// "Gameplay_mode3" in the background behind the loading panel.
#include "platform/Components.h"
#include "platform/Scenes.h"
#include "platform/Script.h"

class Levels3_Lumbrix : public cw::Script {
public:
    static int LevelNo1;  // selected mode-3 off-road level

    cw::AsyncLoadHandle async;  // set by the code, not in the editor
    cw::ObjectRef lodingpnl;
    cw::ObjectRef mode_selection, level_selecton;
    cw::Array<cw::ObjectRef> LevelButton1;  // child 0 of each is its lock mark
    cw::Array<cw::ObjectRef> SELECTEDIMG;
    cw::Array<cw::ObjectRef> Profile_Pic, Flag_pic;
    cw::Ref<cw::Text> user_name, EarningTxt;

    void start() override;
    void update() override;

    void SLevel(int Level1);
    void ad();
    void back();
    void Disableallselecters();
    cw::Routine LoadScene(float maxLoadingTime);

    static void describe(cw::ClassBuilder<Levels3_Lumbrix>& c);
};
