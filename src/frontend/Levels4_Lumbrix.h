#pragma once
// City level list: opens each button whose completion marker is set and loads
// "Citymode" in the background behind the loading panel.
#include "frontend/LevelListSteps.h"
#include "platform/Reflection.h"
#include "state/SceneId.h"

class Levels4_Lumbrix : public levellist::ListScreen {
public:
    static int LevelNo4;  // selected city level

    Levels4_Lumbrix() : ListScreen(SceneId::Citymode, LevelNo4) {}

    void start() override;
    void back();

    static void describe(cw::ClassBuilder<Levels4_Lumbrix>& c);
};
