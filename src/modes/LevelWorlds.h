#pragma once
// Scene "Gameplay" holds two level worlds, off-road and route driving, each under a
// root that starts switched off. Set up first in the scene, this switches on the one
// the player chose, so the other world's managers and vehicles never wake up.
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class LevelWorlds : public cw::Script {
public:
    // Which list the player last chose from; kept across reloads (restart, next level).
    // Off-road until a route level is chosen.
    static bool routeChosen;

    cw::ObjectRef offroad;  // root of the off-road world
    cw::ObjectRef route;    // root of the route world

    void awake() override;

    // Called by the level lists as they choose.
    static void chooseOffroad() { routeChosen = false; }
    static void chooseRoute() { routeChosen = true; }

    static void describe(cw::ClassBuilder<LevelWorlds>& c);
};
