/*
 * Checks that the scripts Arrow and arrows light objects one after another, and what stops them.
 * The fixture holds a simulated world, steps it with at() to a chosen moment and reads active
 * flags through shown(). The moments lie between two changes, so a frame of delay does not alter
 * the result. A test has to build its world before it calls either helper.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/TestWorld.h"
#include "world/Arrow.h"
#include "world/arrows.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// "Arrows" lighting "one" to "four" in turn, half a second each.
void fourArrows(World& w) {
    auto& a = w.create("Arrows").addComponent<Arrow>();
    a.speed = 0.5f;
    a.one = w.create("one").ref();
    a.two = w.create("two").ref();
    a.three = w.create("three").ref();
    a.four = w.create("four").ref();
}

struct WorldArrowsTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;
    // The path has to exist, since the result of find() is followed unchecked. The flag is the
    // object's own: children of a switched-off row still read true.
    bool shown(const std::string& path) { return t->world.find(path)->activeSelf(); }
    // Building the world already ran one 0.02 s frame, so seconds count from the end of that
    // frame. The 1e-6 absorbs rounding in the summed time. Moments must be asked for in rising
    // order.
    void at(double seconds) {
        while (t->world.time().time - 0.02 < seconds - 1e-6) t->step();
    }
};

TEST_F(WorldArrowsTest, FourArrowsLightInTurnAndStartAgain) {
    t = std::make_unique<TestWorld>(fourArrows);
    const char* names[] = {"/one", "/two", "/three", "/four"};
    // Nine steps come round twice: k = 8 is read at 4.25 s and expects "/one" again.
    for (int k = 0; k < 9; ++k) {
        at(k * 0.5 + 0.25);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(names[i]), i == k % 4) << "at step " << k << " arrow " << i;
    }
}

// `arrows` with three children; the lit index after each 0.35 s tick.
struct ArrowsCase {
    // Goes into childCount; the first tick lights the child after it, so 0 gives 1 and 2 wraps to
    // 0.
    int startIndex;
    int lit[4];
};

class WorldArrowsCycleTest : public WorldArrowsTest, public ::testing::WithParamInterface<ArrowsCase> {};

TEST_P(WorldArrowsCycleTest, ChildrenLightOneAfterAnotherEvery035Seconds) {
    const ArrowsCase c = GetParam();
    t = std::make_unique<TestWorld>([c](World& w) {
        GameObject& root = w.create("Row");
        root.addComponent<arrows>().childCount = c.startIndex;
        for (int i = 0; i < 3; ++i) w.create("c" + std::to_string(i), root.ref()).setActive(false);
    });
    EXPECT_TRUE(t->logged("3"));
    for (int tick = 0; tick < 4; ++tick) {
        // Tick 0 is read at 0.45 s, well before the next change at 0.70 s.
        at(0.35 * (tick + 1) + 0.1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown("/Row/c" + std::to_string(i)), i == c.lit[tick]) << "tick " << tick << " child " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(WorldArrowsStarts, WorldArrowsCycleTest,
                         ::testing::Values(ArrowsCase{0, {1, 2, 0, 1}}, ArrowsCase{2, {0, 1, 2, 0}},
                                           // a start value beyond the children comes round to 0
                                           ArrowsCase{5, {0, 1, 2, 0}}));

TEST_F(WorldArrowsTest, DeactivatingTheRowEndsTheCycle) {
    t = std::make_unique<TestWorld>([](World& w) {
        GameObject& root = w.create("Row");
        root.addComponent<arrows>();
        for (int i = 0; i < 3; ++i) w.create("c" + std::to_string(i), root.ref());
    });
    // Switched off before the first tick at 0.35 s. Five ticks would have passed by 2 s and left
    // one child lit, so three active children show that none ran.
    t->world.find("/Row")->setActive(false);
    at(2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown("/Row/c" + std::to_string(i)));
}

// Switching the arrows' own object off ends the blinking for good; switching only the script
// off leaves it blinking.
TEST_F(WorldArrowsTest, SwitchingTheArrowsObjectOffStopsThemWhereTheyStand) {
    for (bool objectOff : {true, false}) {
        // Assignment alone would build the new world before destroying the old one.
        t.reset();
        t = std::make_unique<TestWorld>(fourArrows);
        at(0.25);
        if (objectOff) t->world.find("/Arrows")->setActive(false);
        else t->world.find("/Arrows")->getComponent<Arrow>()->setEnabled(false);
        t->world.find("/Arrows")->setActive(!objectOff);
        at(1.25);
        // At 1.25 s, two changes after "/one", a running script has reached "/three"; at 1.75 s it
        // would be at "/four".
        EXPECT_EQ(shown("/one"), objectOff) << (objectOff ? "object off" : "script off");
        EXPECT_EQ(shown("/three"), !objectOff);
        if (!objectOff) continue;
        t->world.find("/Arrows")->setActive(true);
        at(1.75);
        EXPECT_TRUE(shown("/one")) << "it does not start again";
        EXPECT_FALSE(shown("/four"));
    }
}

} // namespace
