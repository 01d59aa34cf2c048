#pragma once
// Fingers past the first press the UI's buttons themselves. SDL's pretend mouse, which
// the UI reads, follows only the first finger down, so a player holding the pedal could
// not tap pause, the horn or the camera with another. The pedals, arrows and wheel are
// the driving controls' own, finger by finger, and are left to them.
#include <functional>
#include <vector>

#include "platform/Components.h"
#include "platform/Ref.h"

namespace cw {

class World;

class FingerButtons {
public:
    struct Finger {
        int slot = 0;
        float x = 0, y = 0;  // on the reference screen
        bool down = false, pressed = false;
    };
    // One frame: every finger but the one the pretend mouse follows (`mouseSlot`, -1 for
    // none). A finger going down on a button presses it, lifting over it clicks it; one
    // that slides off, or a button that goes or is covered, is let go without a click.
    // What to do is queued on `presses`, run where the UI's own presses are.
    void frame(World& world, const std::vector<Finger>& fingers, int mouseSlot,
               std::vector<std::function<void()>>& presses);
    bool holding() const { return !holds_.empty(); }

private:
    struct Hold {
        int slot = 0;
        Ref<Button> button;
    };
    std::vector<Hold> holds_;
};

} // namespace cw
