/*
 * Spins its object one full turn per second, whatever the frame rate.
 */
#include "world/ROTATIONz.h"

#include "platform/GameObject.h"
#include "platform/World.h"

void ROTATIONz::update() { gameObject().rotate({0, 0, 360.0f * time().deltaTime}); }

CW_REGISTER(ROTATIONz);
