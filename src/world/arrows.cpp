#include "world/arrows.h"

#include <string>

#include "platform/GameObject.h"

void arrows::start() {
    print(std::to_string(gameObject().childCount()));
    startRoutine(Cycle(), "Cycle");
}

// Switching the object off ends the cycle for good; switching only the script off does not.
void arrows::onDisable() {
    if (!gameObject().activeInHierarchy()) stopRoutine("Cycle");
}

cw::Routine arrows::Cycle() {
    for (;;) {
        co_await cw::waitSeconds(0.35);
        cw::GameObject& self = gameObject();
        self.child(childCount)->setActive(false);
        ++childCount;
        // At or past the end: an editor start value beyond the children still comes round.
        if (childCount >= self.childCount()) childCount = 0;
        self.child(childCount)->setActive(true);
    }
}

void arrows::describe(cw::ClassBuilder<arrows>& c) {
    c.field("childCount", &arrows::childCount).routine("Cycle", &arrows::Cycle);
}

CW_REGISTER(arrows);
