/*
 * Turns objectToRotate about its y axis by one step per call, so a lasting spin needs repeated
 * calls.
 */
#include "frontend/driverrotation.h"

#include "platform/GameObject.h"
#include "platform/World.h"

void driverrotation::Rotate() {
    // Scaled by frame time: speed 10 over a 0.02 second frame gives 0.2 degrees.
    objectToRotate->rotate({0, rotationSpeed * time().deltaTime, 0});
    print("ddd");
}

void driverrotation::rotateR() { objectToRotate->rotate({0, rotationSpeed - time().deltaTime, 0}); }

void driverrotation::describe(cw::ClassBuilder<driverrotation>& c) {
    c.field("objectToRotate", &driverrotation::objectToRotate)
        .field("rotationSpeed", &driverrotation::rotationSpeed)
        .op("Rotate", &driverrotation::Rotate)
        .op("rotateR", &driverrotation::rotateR);
}

CW_REGISTER(driverrotation);
