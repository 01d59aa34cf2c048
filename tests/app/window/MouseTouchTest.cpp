// The left mouse button as the screen's one finger.
#include <gtest/gtest.h>

#include <memory>

#include "app/window/MouseTouch.h"
#include "platform/Components.h"
#include "platform/TestWorld.h"
#include "world/CameraRotate.h"

namespace {

using namespace cw;
using cwtest::TestWorld;

TEST(MouseTouch, PressDragHoldAndLetGoAreTheFingersPhases) {
    struct Step {
        bool down;
        float x, y;
        bool touch;
        TouchPhase phase;
        float dx, dy;
    };
    // Each delta is measured from the frame before: 130 - 100 = 30 and 190 - 200 = -10. The rows
    // depend on their order, because one MouseTouch remembers the last position and button state
    // across them.
    const Step steps[] = {
        {false, 10, 10, false, {}, 0, 0},                    // hovering: no finger
        {true, 100, 200, true, TouchPhase::Began, 0, 0},
        {true, 130, 190, true, TouchPhase::Moved, 30, -10},
        {true, 130, 190, true, TouchPhase::Stationary, 0, 0},
        {false, 500, 500, true, TouchPhase::Ended, 0, 0},    // lifts where it last was
        {false, 500, 500, false, {}, 0, 0},
        {true, 20, 20, true, TouchPhase::Began, 0, 0},       // a new press starts afresh
    };
    MouseTouch m;
    int i = 0;
    for (const Step& s : steps) {
        auto t = m.frame(s.down, s.x, s.y);
        // Fatal, since after a mismatch the remembered state no longer fits the rows that follow.
        ASSERT_EQ(t.has_value(), s.touch) << "step " << i;
        if (t) {
            EXPECT_EQ(t->phase, s.phase) << "step " << i;
            EXPECT_FLOAT_EQ(t->deltaPosition.x, s.dx) << "step " << i;
            EXPECT_FLOAT_EQ(t->deltaPosition.y, s.dy) << "step " << i;
            EXPECT_FLOAT_EQ(t->position.x, s.touch && s.phase == TouchPhase::Ended ? 130 : s.x) << "step " << i;
        }
        ++i;
    }
}

TEST(MouseTouch, DraggingTheMouseTurnsTheGarageCamera) {
    TestWorld t([](World& w) {
        w.create("Root");
        GameObject& cam = w.create("Cam");
        cam.setTag("MainCamera");
        cam.setPosition({0, 2, -10});
        cam.addComponent<Camera>();
        cam.addComponent<CameraRotate>().vehicleRoot = w.find("/Root");
    });
    MouseTouch m;
    auto frame = [&](bool down, float x) {
        // Last frame's finger has to be taken out first, or it would still be there on frames with
        // the button up.
        t.rec.input.touches.clear();
        if (auto tc = m.frame(down, x, 300)) t.rec.input.touches.push_back(*tc);
        t.step();
    };
    frame(true, 600);
    // Twenty moves of 2 units end at 640, the same x at which the button is let go below, so the
    // release adds no movement.
    for (int i = 1; i <= 20; ++i) frame(true, 600 + 2.0f * i);  // dragged right
    const float turned = t.world.find("/Cam")->getComponent<CameraRotate>()->x;
    EXPECT_GT(turned, 5.0f);  // well past the idle turn of a tenth of a degree
    // This frame still delivers the Ended touch. The hundred after it have no finger at all, which
    // gives the turn time to die down to its idle rate.
    frame(false, 640);
    for (int i = 0; i < 100; ++i) frame(false, 640);
    EXPECT_NEAR(t.world.find("/Cam")->getComponent<CameraRotate>()->x, 0.1f, 0.05f);  // back to idling
}

} // namespace
