/*
 * Logs the app opening, adds a first-start event while the saved flag is 0, then waits 6 seconds
 * and loads Scenename.
 */
#include "frontend/splash.h"

#include "platform/Services.h"
#include "platform/World.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

void splash::start() {
    analytics().logAppOpen();
    if (PrefStore::GetInt(Keys::firstStart) == 0) {
        analytics().logEvent("startFirstTime");
        // Saved so that later launches skip the event.
        PrefStore::SetInt(Keys::firstStart, 1);
    }
    startRoutine(LoadScene(), "LoadScene");
}

cw::Routine splash::LoadScene() {
    co_await cw::waitSeconds(6);
    scenes().load(Scenename);
}

void splash::describe(cw::ClassBuilder<splash>& c) {
    c.field("Scenename", &splash::Scenename).routine("LoadScene", &splash::LoadScene);
}

CW_REGISTER(splash);
