/*
 * Jitters a transform around its resting local position while a countdown runs, then holds it at
 * that position. onEnable records the resting place that update works from, so it must run before
 * the first shake.
 */
#include "modes/pickup/CameraShake.h"

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"

void CameraShake::awake() {
    if (!camTransform) camTransform = object();
}

// While enabled, update writes the local position every frame, so moves made by other code do not
// last.
void CameraShake::onEnable() { originalPos = camTransform->localPosition(); }

void CameraShake::update() {
    if (shakeDuration > 0) {
        // A point inside the unit sphere, drawn from the shared generator so runs replay.
        cw::Vec3 p;
        // Draws from the enclosing cube and rejects points outside the sphere; about half the
        // draws pass, so the loop is short. The offset is at most shakeAmount long.
        do {
            p = {random().range(-1.0f, 1.0f), random().range(-1.0f, 1.0f), random().range(-1.0f, 1.0f)};
        } while (p.length() > 1.0f);
        camTransform->setLocalPosition(originalPos + p * shakeAmount);
        // With decreaseFactor 2, a duration of 1 lasts half a second.
        shakeDuration -= time().deltaTime * decreaseFactor;
    } else {
        shakeDuration = 0;
        camTransform->setLocalPosition(originalPos);
    }
}

void CameraShake::describe(cw::ClassBuilder<CameraShake>& c) {
    c.field("camTransform", &CameraShake::camTransform)
        .field("shakeDuration", &CameraShake::shakeDuration)
        .field("shakeAmount", &CameraShake::shakeAmount)
        .field("decreaseFactor", &CameraShake::decreaseFactor)
        .field("originalPos", &CameraShake::originalPos);
}

CW_REGISTER(CameraShake);
