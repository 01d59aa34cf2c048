/*
 * Scaling by deltaTime keeps one turn per second at any frame rate.
 */
#include "world/Rttotez.h"

#include "platform/GameObject.h"
#include "platform/World.h"

void Rttotez::update() { gameObject().rotate({0, 0, 360.0f * time().deltaTime}); }

CW_REGISTER(Rttotez);
