/*
 * Compares the button and pointer with the previous frame's to give at most one touch per frame,
 * running from began through moved or stationary to ended.
 */
#include "app/window/MouseTouch.h"

namespace cw {

std::optional<Touch> MouseTouch::frame(bool down, float x, float y) {
    if (!down && !held_) return std::nullopt;
    Touch t;
    if (!down) {
        held_ = false;
        t.phase = TouchPhase::Ended;
        // The lift is reported where the pointer was last held, not where it is now.
        t.position = Vec3{lastX_, lastY_, 0};
        return t;
    }
    if (!held_) {
        t.phase = TouchPhase::Began;
    } else {
        t.deltaPosition = Vec3{x - lastX_, y - lastY_, 0};
        t.phase = x != lastX_ || y != lastY_ ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    held_ = true;
    lastX_ = x;
    lastY_ = y;
    t.position = Vec3{x, y, 0};
    return t;
}

} // namespace cw
