#pragma once
// Mode-3 off-road level list: opens each button whose completion marker is set and loads
// "Gameplay_mode3" in the background behind the loading panel.
#include "frontend/LevelListSteps.h"
#include "platform/Reflection.h"
#include "state/SceneId.h"

class Levels3_Lumbrix : public levellist::MarkedListScreen {
public:
    static int LevelNo1;  // selected mode-3 off-road level

    Levels3_Lumbrix() : MarkedListScreen(SceneId::Gameplay_mode3, LevelNo1) {}

    void start() override;
    void back();

    static void describe(cw::ClassBuilder<Levels3_Lumbrix>& c);
};
