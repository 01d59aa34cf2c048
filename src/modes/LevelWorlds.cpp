#include "modes/LevelWorlds.h"

#include "platform/GameObject.h"

bool LevelWorlds::routeChosen = false;

void LevelWorlds::awake() {
    // The unchosen world is switched off before anything in either could set itself up.
    (routeChosen ? offroad : route)->setActive(false);
    (routeChosen ? route : offroad)->setActive(true);
}

void LevelWorlds::describe(cw::ClassBuilder<LevelWorlds>& c) {
    c.field("offroad", &LevelWorlds::offroad).field("route", &LevelWorlds::route)
        .staticField("routeChosen", &LevelWorlds::routeChosen);
}

CW_REGISTER(LevelWorlds);
