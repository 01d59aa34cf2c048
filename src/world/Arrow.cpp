#include "world/Arrow.h"

#include "platform/GameObject.h"

void Arrow::start() { startRoutine(Blink(), "Blink"); }

// Switching the object off ends the blinking for good; switching only the script off does not.
void Arrow::onDisable() {
    if (!gameObject().activeInHierarchy()) stopRoutine("Blink");
}

cw::Routine Arrow::Blink() {
    cw::ObjectRef* lights[] = {&one, &two, &three, &four};
    for (;;) {
        for (cw::ObjectRef* lit : lights) {
            for (cw::ObjectRef* other : lights) (*other)->setActive(other == lit);
            co_await cw::waitSeconds(speed);
        }
    }
}

void Arrow::describe(cw::ClassBuilder<Arrow>& c) {
    c.field("one", &Arrow::one)
        .field("two", &Arrow::two)
        .field("three", &Arrow::three)
        .field("four", &Arrow::four)
        .field("speed", &Arrow::speed)
        .routine("Blink", &Arrow::Blink);
}

CW_REGISTER(Arrow);
