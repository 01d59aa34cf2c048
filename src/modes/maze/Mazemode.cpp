#include "modes/maze/Mazemode.h"

bool Mazemode::MazemodetoMOODSSELECTION = false;

void Mazemode::describe(cw::ClassBuilder<Mazemode>& c) {
    c.staticField("MazemodetoMOODSSELECTION", &Mazemode::MazemodetoMOODSSELECTION);
}

CW_REGISTER(Mazemode);
