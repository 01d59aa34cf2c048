#pragma once
// Parking level list: opens each button whose completion marker is set and loads
// "Parking" in the background behind the loading panel.
#include "frontend/LevelListSteps.h"
#include "platform/Reflection.h"
#include "state/SceneId.h"

class Levels2_Lumbrix : public levellist::MarkedListScreen {
public:
    static int LevelNo1;  // selected parking level

    Levels2_Lumbrix() : MarkedListScreen(SceneId::Parking, LevelNo1) {}

    void start() override;

    static void describe(cw::ClassBuilder<Levels2_Lumbrix>& c);
};
