/*
 * Covers how the two door buttons end a stop and how road texture and sky follow the level. The
 * stop tests enter a volume, wait for its button and press it through the manager. The looks tests
 * load a level and read what the scene now uses for its road material and skybox.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/offroad/OffroadModeFixture.h"

using offroadtest::OffroadWorld;

TEST(OffroadModeStops, BoardingCloseHidesItsButtonAndGivesTheControlsBack) {
    OffroadWorld m(1, 0);
    m.enter("/Stop");
    EXPECT_FALSE(m.shown("/Canvas/Ui"));
    m.run(7.1);
    ASSERT_TRUE(m.shown("/Canvas/DoorClose"));
    m.gm().doorclosee();
    EXPECT_FALSE(m.shown("/Canvas/DoorClose")) << "a second press cannot start another close";
    // 2.4 s lies before the release at 2.5 s, and the next run, to 2.6 s, lies after it.
    m.run(2.4);
    EXPECT_FALSE(m.shown("/Canvas/Ui")) << "the door is still closing";
    EXPECT_FLOAT_EQ(m.drag(), 50);
    m.run(0.2);
    EXPECT_TRUE(m.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(m.drag(), 0.01f);
    EXPECT_EQ(m.warnings(), 0);
}

TEST(OffroadModeStops, DropOffCloseHidesItsButtonSoTheLevelEndsAndPaysOnce) {
    OffroadWorld m(1, 0);
    m.enter("/Coin");
    m.enter("/DropStop");
    m.run(9.1);
    ASSERT_TRUE(m.shown("/Canvas/DropDoorClose"));
    m.gm().drop();
    EXPECT_FALSE(m.shown("/Canvas/DropDoorClose"));
    m.run(5.2);
    EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));
    // One coin is worth 100, so a second payment would give 200.
    EXPECT_EQ(PrefStore::GetInt(Keys::totalBalance), 100);
    EXPECT_EQ(m.rec.analytics.count("completed_offroad level_no=1"), 1);
}

TEST(OffroadModeLooks, RoadTextureAndSkyFollowTheLevel) {
    struct Case { int level; const char* road; const char* sky; };
    // Levels 3 and 4, and 11 up, keep the road as the scene has it.
    const Case cases[] = {{0, "mainroad", ""}, {1, "mainroad", ""}, {2, "snow", "skysnow"}, {3, "", ""},
                          {4, "", ""},         {5, "mainroad", ""}, {10, "mainroad", ""}, {11, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        OffroadWorld m(c.level, 0);
        const cw::SceneLooks& looks = m.w->scenes().looks();
        // Textures are looked up by material, under the name the fixture gives to the manager's
        // road.
        EXPECT_EQ(looks.texture(cw::Material{"road"}).name, c.road);
        EXPECT_EQ(looks.skybox.name, c.sky);
    }
}

TEST(OffroadModeLooks, AReloadStartsFromTheScenesOwnLooks) {
    OffroadWorld m(2, 0);
    ASSERT_EQ(m.w->scenes().looks().skybox.name, "skysnow");
    // Level 3 sets neither road texture nor sky, so anything left over from level 2 would still
    // show after the reload.
    LevelSelection::levelNO = 3;
    m.gm().reee();
    m.step();
    EXPECT_EQ(m.w->scenes().looks().skybox.name, "");
    EXPECT_EQ(m.w->scenes().looks().texture(cw::Material{"road"}).name, "");
}
