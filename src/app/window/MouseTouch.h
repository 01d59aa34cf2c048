#pragma once
// The left mouse button as the screen's one finger: pressed, it touches; dragged, it
// moves (by reference-screen pixels); held still, it stays; let go, it lifts. Scripts
// that read touches (the garage's turning camera) are worked with the mouse so.
#include <optional>

#include "platform/Services.h"

namespace cw {

class MouseTouch {
public:
    // One frame: the button and the pointer on the 1280 x 720 reference screen. The
    // frame's touch, if there is one.
    std::optional<Touch> frame(bool down, float x, float y);

private:
    bool held_ = false;
    float lastX_ = 0, lastY_ = 0;
};

} // namespace cw
