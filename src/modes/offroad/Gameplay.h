#pragma once
// The off-road level manager. Only the return flags the menu hub reads are here so
// far; the level rules come with the off-road mode.
#include "platform/Script.h"

class Gameplay : public cw::Script {
public:
    // One-shot: set before loading "Privicypanel", cleared by the hub when it reads them.
    static bool gameplaytogarage;
    static bool gameplaytoMOODSSELECTION;

    static void describe(cw::ClassBuilder<Gameplay>& c);
};
