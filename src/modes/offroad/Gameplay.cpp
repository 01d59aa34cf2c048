#include "modes/offroad/Gameplay.h"

bool Gameplay::gameplaytogarage = false;
bool Gameplay::gameplaytoMOODSSELECTION = false;

void Gameplay::describe(cw::ClassBuilder<Gameplay>& c) {
    c.staticField("gameplaytogarage", &Gameplay::gameplaytogarage)
        .staticField("gameplaytoMOODSSELECTION", &Gameplay::gameplaytoMOODSSELECTION);
}

CW_REGISTER(Gameplay);
