#pragma once
// City level list: opens each button whose completion marker is set and loads
// "Citymode" in the background behind the loading panel.
#include "platform/Components.h"
#include "platform/Scenes.h"
#include "platform/Script.h"

class Levels4_Lumbrix : public cw::Script {
public:
    static int LevelNo4;  // selected city level

    cw::AsyncLoadHandle async;  // set by the code, not in the editor
    cw::ObjectRef lodingpnl;
    cw::ObjectRef mode_selection, level_selecton;
    cw::Array<cw::ObjectRef> LevelButton1;  // child 0 of each is its lock mark
    cw::Array<cw::ObjectRef> Profile_Pic, Flag_pic;
    cw::Ref<cw::Text> user_name, EarningTxt;

    void start() override;
    void update() override;

    void SLevel(int Levels4);
    void ad();
    void back();
    cw::Routine LoadScene(float maxLoadingTime);

    static void describe(cw::ClassBuilder<Levels4_Lumbrix>& c);
};
