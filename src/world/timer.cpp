#include "world/timer.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "platform/GameObject.h"
#include "platform/Services.h"

int timer::timeLeft = 0;
int timer::mint = 0;
bool timer::isCmplt = false;
bool timer::held = false;

namespace {
constexpr int kMinutes[10] = {3, 7, 9, 9, 10, 10, 10, 10, 15, 20};
constexpr int kSeconds[10] = {5, 3, 3, 3, 3, 3, 3, 3, 3, 3};
} // namespace

void timer::start() {
    time_img->setActive(true);
    startRoutine(Countdown(), "Countdown");
    isCmplt = false;
    held = false;
    const int level = LevelSelection::levelNO;
    if (level >= 0 && level <= 9) {
        mint = kMinutes[level];
        timeLeft = kSeconds[level];
    }
}

// Switching the clock off ends it where it stands (a level may do so at completion); a later
// level without a table entry starts from there.
void timer::onDisable() {
    if (!gameObject().activeInHierarchy()) stopRoutine("Countdown");
}

cw::Routine timer::Countdown() {
    for (bool first = true;; first = false) {
        // Never below 0:00, even if something keeps the sequence alive there.
        if (!first && timeLeft > 0 && !held) --timeLeft;
        if (timeLeft == 0) {
            // m:01 goes straight to (m-1):59.
            if (mint > 0) {
                timeLeft = 59;
                --mint;
            } else {
                isCmplt = false;
            }
        }
        co_await cw::waitSeconds(1);
    }
}

void timer::update() {
    countdown->text = (timeLeft < 10 ? "0" : "") + std::to_string(timeLeft);
    mint_txt->text = std::to_string(mint);
    if (timeLeft == 0 && mint == 0 && !isCmplt && !held) {
        stopRoutine("Countdown");
        audio().listenerVolume = 0;
        fail_panel->setActive(true);
    }
}

void timer::describe(cw::ClassBuilder<timer>& c) {
    c.field("countdown", &timer::countdown)
        .field("mint_txt", &timer::mint_txt)
        .field("fail_panel", &timer::fail_panel)
        .field("time_img", &timer::time_img)
        .routine("Countdown", &timer::Countdown)
        .staticField("timeLeft", &timer::timeLeft)
        .staticField("mint", &timer::mint)
        .staticField("isCmplt", &timer::isCmplt);
}

CW_REGISTER(timer);
