#include "world/CheckpointsN.h"

#include "platform/GameObject.h"

void CheckpointsN::onTriggerEnter(cw::ObjectRef other) {
    // Already passed this frame (its removal is queued): pass it only once.
    if (gameObject().pendingDestroy()) return;
    if (!other->compareTag("Player")) return;
    second->setActive(true);
    gameObject().child(0)->setActive(true);
    instantiate(Sound, gameObject().position(), gameObject().rotation());
    destroy(object());
}

void CheckpointsN::describe(cw::ClassBuilder<CheckpointsN>& c) {
    c.field("second", &CheckpointsN::second).field("Sound", &CheckpointsN::Sound);
}

CW_REGISTER(CheckpointsN);
