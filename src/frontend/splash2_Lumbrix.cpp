/*
 * Restores normal time, then leaves the 6 second wait and the load of the profile scene to a
 * routine started from start.
 */
#include "frontend/splash2_Lumbrix.h"

#include "platform/World.h"
#include "state/SceneId.h"

void splash2_Lumbrix::start() {
    time().timeScale = 1;
    startRoutine(splash(), "splash");
}

cw::Routine splash2_Lumbrix::splash() {
    co_await cw::waitSeconds(6);
    scenes().load(SceneId::profile);
}

void splash2_Lumbrix::describe(cw::ClassBuilder<splash2_Lumbrix>& c) {
    c.routine("splash", &splash2_Lumbrix::splash);
}

CW_REGISTER(splash2_Lumbrix);
