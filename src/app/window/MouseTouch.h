#pragma once
// One finger's touches, frame by frame: pressed, it touches; dragged, it moves (by
// reference-screen pixels); held still, it stays; let go, it lifts. The left mouse
// button is one such finger, and so is each finger on a touch screen (the window keeps
// one of these for each), so scripts that read touches (the garage's turning camera)
// are worked with either.
#include <optional>

#include "platform/Services.h"

namespace cw {

class MouseTouch {
public:
    // One frame: the button and the pointer on the 1280 x 720 reference screen. The
    // frame's touch, if there is one.
    std::optional<Touch> frame(bool down, float x, float y);
    // Touching: down at the last frame.
    bool held() const { return held_; }

private:
    bool held_ = false;
    float lastX_ = 0, lastY_ = 0;
};

} // namespace cw
