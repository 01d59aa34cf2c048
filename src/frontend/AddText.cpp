/*
 * Adds two integers and counts a label up to their sum, one step per frame. `start` sets `result`
 * before the routine begins, because each step scales it by elapsed time.
 */
#include "frontend/AddText.h"

#include <cmath>
#include <string>

#include "platform/World.h"

void AddText::start() {
    result = value1 + value2;
    startRoutine(CountUp(), "CountUp");
}

cw::Routine AddText::CountUp() {
    float t = 0;
    // With 20 + 50 over 2 s, t = 0.5 gives 17.5, shown as 18. A duration of zero skips the loop,
    // and so the division.
    while (t < animationDuration) {
        // Halves go to the even neighbour.
        const double shown = std::nearbyint(double(result) * t / animationDuration);
        resultText->text = std::to_string(static_cast<long long>(shown));
        t += time().deltaTime;
        co_await cw::waitNextFrame();
    }
    // The loop can end short of the full duration, so the exact sum is written here.
    resultText->text = std::to_string(result);
    Audio->setEnabled(false);
}

void AddText::describe(cw::ClassBuilder<AddText>& c) {
    c.field("resultText", &AddText::resultText).field("animationDuration", &AddText::animationDuration)
        .field("Audio", &AddText::Audio).field("value1", &AddText::value1).field("value2", &AddText::value2)
        .field("result", &AddText::result).routine("CountUp", &AddText::CountUp);
}

CW_REGISTER(AddText);
