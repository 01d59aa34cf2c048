/*
 * Waits five seconds in a routine begun by start, then loads Splash1, so the scene moves on
 * without any input.
 */
#include "frontend/NewBehaviourScript.h"

#include "platform/World.h"
#include "state/SceneId.h"

void NewBehaviourScript::start() { startRoutine(Dlay(), "Dlay"); }

cw::Routine NewBehaviourScript::Dlay() {
    co_await cw::waitSeconds(5);
    scenes().load(SceneId::Splash1);
}

void NewBehaviourScript::describe(cw::ClassBuilder<NewBehaviourScript>& c) {
    c.routine("Dlay", &NewBehaviourScript::Dlay);
}

CW_REGISTER(NewBehaviourScript);
