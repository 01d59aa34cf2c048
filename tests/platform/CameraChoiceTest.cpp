/*
 * Checks which camera draws when a scene has several: the highest depth among those that are on
 * and visible, and at equal depth the one switched on last. Tests add cameras in the TestWorld's
 * setup callback and compare the name given by drawing with the expected one. Cameras that are on
 * from the start rank in scene order, until one of them is switched off and on again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CameraChoice.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Gives an empty name when no camera draws, so that case can be compared like the others.
std::string drawing(TestWorld& t) {
    Ref<Camera> c = drawingCamera(t.world);
    return c ? c->gameObject().name() : "";
}

// Returns the camera so that a caller can switch it off in the same statement. Without a parent
// the object is a root.
Camera& addCamera(World& w, const std::string& name, int depth, ObjectRef parent = {}) {
    Camera& c = w.create(name, parent).addComponent<Camera>();
    c.depth = depth;
    return c;
}

TEST(CameraChoiceTest, NoCameraDrawsNothing) {
    TestWorld t([](World& w) { w.create("Empty"); });
    EXPECT_EQ(drawing(t), "");
}

TEST(CameraChoiceTest, HighestDepthWinsWhateverTheOrder) {
    TestWorld t([](World& w) {
        addCamera(w, "Deep", 5);
        addCamera(w, "Shallow", 1);
        addCamera(w, "Negative", -2);
    });
    EXPECT_EQ(drawing(t), "Deep");
}

TEST(CameraChoiceTest, AmongEqualDepthsTheLastInTheSceneFileWins) {
    TestWorld t([](World& w) {
        addCamera(w, "First", 1);
        addCamera(w, "Second", 1);
    });
    EXPECT_EQ(drawing(t), "Second");
}

TEST(CameraChoiceTest, OffCamerasAndHiddenObjectsNeverDraw) {
    TestWorld t([](World& w) {
        addCamera(w, "Low", 0);
        // Both cameras of depth 9 would beat Low if their state were ignored. One is disabled
        // itself; the other is enabled but sits under an inactive parent.
        addCamera(w, "Disabled", 9).setEnabled(false);
        ObjectRef hidden = w.create("Hidden").ref();
        addCamera(w, "UnderHidden", 9, hidden);
        hidden->setActive(false);
    });
    EXPECT_EQ(drawing(t), "Low");
}

// Each way of switching a camera on makes it the latest among its depth.
struct SwitchCase {
    // Serves both as the test's name and as the name of the object expected to draw, so it must
    // match an object in the scene and hold only characters that gtest allows in names.
    const char* how;
    void (*switchOn)(World&);
};

class CameraSwitchOn : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CameraSwitchOn, TheCameraSwitchedOnLastDraws) {
    // Three cameras of equal depth start off, each in a different way, and all come before Late.
    // Scene order alone would therefore keep Late drawing after the switch.
    TestWorld t([](World& w) {
        addCamera(w, "Early", 2).setEnabled(false);
        ObjectRef self = w.create("ObjectOff").ref();
        addCamera(w, "ObjectOffCam", 2, self);
        self->setActive(false);
        ObjectRef parent = w.create("ParentOff").ref();
        addCamera(w, "ChildCam", 2, parent);
        parent->setActive(false);
        addCamera(w, "Late", 2);
        addCamera(w, "Shallow", 0);
    });
    ASSERT_EQ(drawing(t), "Late");
    GetParam().switchOn(t.world);
    t.step();
    std::string expected = std::string(GetParam().how);
    EXPECT_EQ(drawing(t), expected);
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// SwitchCase.
INSTANTIATE_TEST_SUITE_P(Ways, CameraSwitchOn,
    ::testing::Values(
        SwitchCase{"Early", [](World& w) { w.find("/Early")->getComponent<Camera>()->setEnabled(true); }},
        SwitchCase{"ObjectOffCam", [](World& w) { w.find("/ObjectOff")->setActive(true); }},
        SwitchCase{"ChildCam", [](World& w) { w.find("/ParentOff")->setActive(true); }}),
    [](const auto& p) { return std::string(p.param.how); });

TEST(CameraChoiceTest, SwitchingOffTheLatestHandsBackToTheEarlierOne) {
    TestWorld t([](World& w) {
        addCamera(w, "A", 1);
        addCamera(w, "B", 1);
    });
    ObjectRef b = t.world.find("/B");
    b->setActive(false);
    EXPECT_EQ(drawing(t), "A");
    b->setActive(true);
    EXPECT_EQ(drawing(t), "B");
    // Enabling an enabled camera again is no switch.
    t.world.find("/A")->getComponent<Camera>()->setEnabled(true);
    EXPECT_EQ(drawing(t), "B");
}

TEST(CameraChoiceTest, AHigherDepthSwitchedOffFallsBackToTheLatestBelow) {
    TestWorld t([](World& w) {
        addCamera(w, "Cut", 4);
        addCamera(w, "ChaseA", 1);
        addCamera(w, "ChaseB", 1);
    });
    EXPECT_EQ(drawing(t), "Cut");
    // Neither chase camera is drawing at this point, yet the switch still counts: once Cut is off,
    // ChaseA beats ChaseB, though ChaseB comes later in the scene.
    t.world.find("/ChaseA")->setActive(false);
    t.world.find("/ChaseA")->setActive(true);
    t.world.find("/Cut")->getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(drawing(t), "ChaseA");
}

TEST(CameraChoiceTest, AnInstantiatedCopySwitchesOnWhenItArrives) {
    ObjectRef tplRef;
    TestWorld t([&tplRef](World& w) {
        GameObject& tpl = w.createTemplate("CamTemplate");
        tpl.addComponent<Camera>().depth = 1;
        tplRef = tpl.ref();
        addCamera(w, "Fixed", 1);
    });
    EXPECT_EQ(drawing(t), "Fixed");
    ObjectRef copy = t.world.instantiate(tplRef);
    ASSERT_TRUE(copy);
    Ref<Camera> cam = drawingCamera(t.world);
    ASSERT_TRUE(cam);
    // Compared by object and not by name, to tell the copy from its template.
    EXPECT_EQ(cam->object(), copy);
}

} // namespace
