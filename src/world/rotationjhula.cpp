/*
 * Scaled by frame time, a full turn takes 3.6 seconds.
 */
#include "world/rotationjhula.h"

#include "platform/GameObject.h"
#include "platform/World.h"

void rotationjhula::update() { gameObject().rotate({0, 0, 100.0f * time().deltaTime}); }

CW_REGISTER(rotationjhula);
