/*
 * Keeps the screen awake, restores normal time and starts a routine that waits 6 seconds before
 * loading Splash_LOdings2, so start itself returns at once.
 */
#include "frontend/splash1_Lumbrix.h"

#include "platform/Services.h"
#include "platform/World.h"
#include "state/SceneId.h"

void splash1_Lumbrix::start() {
    app().sleepTimeout = -1;
    time().timeScale = 1;
    startRoutine(LoadScene(), "LoadScene");
}

cw::Routine splash1_Lumbrix::LoadScene() {
    co_await cw::waitSeconds(6);
    scenes().load(SceneId::Splash_LOdings2);
}

void splash1_Lumbrix::describe(cw::ClassBuilder<splash1_Lumbrix>& c) {
    c.routine("LoadScene", &splash1_Lumbrix::LoadScene);
}

CW_REGISTER(splash1_Lumbrix);
