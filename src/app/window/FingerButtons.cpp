/*
 * Turns finger states into button calls by comparing this frame's fingers with the holds kept from
 * the frame before. Existing holds are settled first and new presses taken second, so a slot freed
 * in this frame can take hold again in the same call. No button is called here: press, release and
 * click are queued in order for the caller to run.
 */
#include "app/window/FingerButtons.h"

#include <algorithm>

#include "app/window/DrivingControls.h"
#include "app/window/UiStack.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

namespace {

// The button a press at (x, y) reaches, if it is one the driving controls do not take.
Ref<Button> buttonAt(const UiStack& stack, float x, float y) {
    const int hit = stack.hitAt(x, y);
    if (hit < 0) return {};
    GameObject* o = stack.layers()[static_cast<size_t>(hit)].object.get();
    if (!o || sceneControlName(o->name())) return {};
    return o->getComponent<Button>();
}

} // namespace

void FingerButtons::frame(World& world, const std::vector<Finger>& fingers, int mouseSlot,
                          std::vector<std::function<void()>>& presses) {
    // With holds left, an empty finger list must still go on, or their buttons would stay pressed.
    if (fingers.empty() && holds_.empty()) return;
    const UiStack stack = UiStack::of(world);
    auto fingerOf = [&](int slot) -> const Finger* {
        for (const Finger& f : fingers)
            if (f.slot == slot) return &f;
        return nullptr;
    };
    // A finger gone from the list counts as let go, and gets a release without a click.
    std::erase_if(holds_, [&](const Hold& h) {
        const Finger* f = fingerOf(h.slot);
        // The lambdas take this copy because the hold itself is erased before the queue runs.
        Ref<Button> b = h.button;
        const bool over = f && b && buttonAt(stack, f->x, f->y).get() == b.get();
        if (f && f->down && over) return false;
        presses.push_back([b] { if (b) b->release(); });
        if (f && !f->down && over) presses.push_back([b] { if (b) b->click(); });
        return true;
    });
    for (const Finger& f : fingers) {
        if (!f.pressed || f.slot == mouseSlot) continue;
        if (std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.slot == f.slot; })) continue;
        Ref<Button> b = buttonAt(stack, f.x, f.y);
        if (!b || !b->interactable) continue;
        presses.push_back([b] { if (b) b->pressDown(); });
        if (f.down) {
            holds_.push_back({f.slot, b});
        } else {  // down and up within one frame: a tap
            presses.push_back([b] { if (b) b->release(); });
            presses.push_back([b] { if (b) b->click(); });
        }
    }
}

} // namespace cw
