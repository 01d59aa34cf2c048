#include "frontend/int_inl.h"

#include <utility>

#include "platform/Services.h"
#include "platform/World.h"

void int_inl::start() {
    // The answer may come after this scene is gone, so the handler holds the
    // services only, never this script.
    analytics().checkDependencies(
        [&w = world()](auto fn) { w.post(std::move(fn)); },
        [&an = analytics(), &lg = log()](bool available) {
            if (available) {
                lg.print("Dependicies Found");
                an.logEvent("Game_Started");
            } else {
                lg.error("Could not resolve all dependencies: Unavailable");
            }
        });
}

CW_REGISTER(int_inl);
