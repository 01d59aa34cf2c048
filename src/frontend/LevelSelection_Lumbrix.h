#pragma once
// Route-driving level list: opens each button whose completion marker is set and
// loads "Gameplay" 2.6 s after a level is chosen.
#include "platform/Components.h"
#include "platform/Script.h"

class LevelSelection_Lumbrix : public cw::Script {
public:
    static int LevelNo;  // selected route level

    cw::Array<cw::ObjectRef> LevelButton;  // child 0 of each is its lock mark
    cw::ObjectRef Loading;
    cw::ObjectRef mode_selection, level_selecton;
    cw::Ref<cw::Text> EarningTxt, user_name;
    cw::Array<cw::ObjectRef> Profile_Pic, Flag_pic;
    int k = 0;

    void start() override;
    void update() override;

    void SelectLevel(int LevelS);
    void Next_Scene();
    void back();
    void ad();

    static void describe(cw::ClassBuilder<LevelSelection_Lumbrix>& c);
};
