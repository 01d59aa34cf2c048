#include <gtest/gtest.h>

#include "modes/offroad3/Mode3Fixture.h"

using mode3test::Mode3World;

// The boarding stop takes the driving controls (they hold the pause button) away;
// closing the door gives them back, and each close-door button works once.
TEST(Mode3StopButtons, BoardingCloseHidesItsButtonAndGivesTheControlsBack) {
    Mode3World p(2);
    ASSERT_TRUE(p.enter("1sttrigger"));
    p.run(7.1);
    ASSERT_TRUE(p.shown("/doorclosebtn"));
    EXPECT_FALSE(p.shown("/ui"));
    p.gm().doorclosee();
    modetest::expectBeats(p, {{0, {{"/doorclosebtn", false}}},
                              {2.4, {{"/ui", false}}},
                              {0.2, {{"/ui", true}}}});
    EXPECT_EQ(p.drag(), 0.01f);
    EXPECT_EQ(p.rec.log.warnings(), 0);
}

TEST(Mode3StopButtons, DropOffCloseHidesItsButtonSoTheLevelPaysOnce) {
    Mode3World p(4);
    ASSERT_TRUE(p.enter("dropp"));
    p.run(9.1);
    ASSERT_TRUE(p.shown("/dropdoorclosebtn"));
    p.gm().drop();
    EXPECT_FALSE(p.shown("/dropdoorclosebtn"));
    p.run(5 + 2.6);
    EXPECT_TRUE(p.shown("/CompletePanel"));
    EXPECT_EQ(p.key("TotalCash"), 500);
    EXPECT_EQ(p.key("totalBalance"), 500);
}
