/*
 * Shows the `loading` object, holds it for 4 s in a routine, then loads the scene named by
 * `SceneId::Privicypanel`.
 */
#include "frontend/FirstLoading.h"

#include "platform/World.h"
#include "state/SceneId.h"

void FirstLoading::start() {
    loading->setActive(true);
    startRoutine(delyIn(), "delyIn");
}

cw::Routine FirstLoading::delyIn() {
    co_await cw::waitSeconds(4);
    scenes().load(SceneId::Privicypanel);
}

void FirstLoading::describe(cw::ClassBuilder<FirstLoading>& c) {
    c.field("loading", &FirstLoading::loading).routine("delyIn", &FirstLoading::delyIn);
}

CW_REGISTER(FirstLoading);
