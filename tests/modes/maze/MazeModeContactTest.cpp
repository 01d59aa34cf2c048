/*
 * Checks how the maze mode vehicle reacts to touching things, using a MazeWorld in which enter
 * stands for driving into a trigger volume and hit for a solid collision. Volumes switch objects
 * or finish the level, while collisions with untagged objects play a crash sound and show a
 * remark. Several reactions are delayed, so the tests read the state just before and just after
 * the expected moment. Time, analytics and log records show whether a repeated contact starts a
 * second reaction.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "modes/maze/MazeModeFixture.h"

using mazetest::MazeWorld;

namespace {

// Counts the visible remarks, relying on each flag adding 0 or 1, so a test can require exactly
// one without knowing which was drawn.
int notesShown(MazeWorld& m) {
    int n = 0;
    for (int k = 0; k < 5; ++k) n += m.mp().Notes[k]->activeSelf();
    return n;
}

} // namespace

TEST(MazeModeContactSetup, SetsTimeScaleFlagAndCameraOfTheChosenVehicle) {
    for (int v = 0; v < mazetest::kVehicles; ++v) {
        SCOPED_TRACE(v);
        // Time is slowed beforehand so that the expected scale of 1 proves setup resets it, as
        // after leaving a slowed or paused level.
        MazeWorld m(0, v, [](MazeWorld& w) { w.w->time().timeScale = 0.25f; });
        EXPECT_FLOAT_EQ(m.w->time().timeScale, 1);
        EXPECT_EQ(m.mp().image->sprite.name, "flag0");  // "curentFlag" is never written
        auto cam = m.find("/RccCamera")->getComponent<cw::ChaseCamera>();
        // Distance and height differ per vehicle, so vehicle 1 expects 10 and 4. Values taken from
        // another vehicle would not match.
        EXPECT_FLOAT_EQ(cam->TPSDistance, 9.0f + static_cast<float>(v));
        EXPECT_FLOAT_EQ(cam->TPSHeight, 3.0f + static_cast<float>(v));
        EXPECT_EQ(cam->playerCar.get(), m.vehicle()->getComponent<cw::VehicleController>().get());
        EXPECT_EQ(m.warnings(), 0);
    }
}

TEST(MazeModeContactFinish, StopsAtOnceAndCompletesTwoSecondsLater) {
    MazeWorld m(1, 0);
    m.run(5);
    m.enter("/Level1/Finish");
    // Braking and hiding the interface happen on contact, while completion, analytics and the
    // unlock wait 2 s. The vehicle therefore stands still before the panel appears.
    EXPECT_FLOAT_EQ(m.drag(), 8);
    EXPECT_FALSE(m.shown("/Canvas/Ui"));
    EXPECT_FALSE(m.shown("/Level1/Finish/Marker"));
    m.run(1.98);
    EXPECT_FALSE(m.shown("/Canvas/CompletePanel"));
    EXPECT_FALSE(m.logged("Level Completed"));
    m.run(0.04);
    EXPECT_TRUE(m.shown("/Canvas/CompletePanel"));
    EXPECT_EQ(m.rec.analytics.count("completed_maze level_no=1"), 1);
    EXPECT_EQ(PrefStore::GetInt(Keys::Unlockedlevelsmod3), 1);
}

// No volume is used up: a second entry starts a second completion.
TEST(MazeModeContactFinish, ASecondEntryCompletesAgain) {
    // The entries are 1 s apart and 3 s follow, so both 2 s delays run out and neither cancels the
    // other.
    MazeWorld m(0, 0);
    m.enter("/Level0/Finish");
    m.run(1);
    m.enter("/Level0/Finish");
    m.run(3);
    EXPECT_EQ(m.rec.log.count("Level Completed"), 2);
    EXPECT_EQ(m.rec.analytics.count("completed_maze level_no=0"), 2);
}

TEST(MazeModeContactVolumes, WrongWayHidesTwoSecondsAfterTheFirstEntry) {
    MazeWorld m(0, 0);
    m.enter("/WrongWayVolume");
    EXPECT_TRUE(m.shown("/Canvas/WrongWay"));
    m.run(1);
    m.enter("/WrongWayVolume");
    // The second entry comes 1 s in and does not extend the display: the sign is still up at 1.96
    // s and gone at 2 s. The last beat reaches 3 s, where the second entry's own delay would end.
    modetest::expectBeats(m, {{0.96, {{"/Canvas/WrongWay", true}}},
                              {0.04, {{"/Canvas/WrongWay", false}}},
                              {1, {{"/Canvas/WrongWay", false}}}});
}

TEST(MazeModeContactVolumes, GateFireDrumAndTutorialSwitchTheirObjects) {
    MazeWorld m(0, 0);
    auto gate = m.find("/Shutter")->getComponent<cw::Animator>();
    EXPECT_FALSE(gate->enabled());
    m.enter("/Gate");
    EXPECT_TRUE(gate->enabled());
    m.enter("/Fire");
    EXPECT_TRUE(m.shown("/Fire/Effect"));
    m.enter("/Drum");
    EXPECT_TRUE(m.shown("/Drum/Effect"));
    EXPECT_FALSE(m.shown("/Canvas/Tutorial"));
    m.enter("/TutorialVolume");
    EXPECT_TRUE(m.shown("/Canvas/Tutorial"));
    // None of these touches the run of the level.
    EXPECT_TRUE(m.shown("/Canvas/Ui"));
    EXPECT_FLOAT_EQ(m.drag(), 0.01f);
    EXPECT_EQ(m.warnings(), 0);
}

TEST(MazeModeContactCrash, AnUntaggedHitPlaysACrashAndShowsOneRemarkFor2_7Seconds) {
    MazeWorld m(0, 1);
    m.hit("/Wall");
    EXPECT_EQ(m.plays("crash"), 1);
    EXPECT_EQ(notesShown(m), 1);
    // The fifth remark is never drawn for a crash, so it must stay hidden even though the counter
    // includes it.
    EXPECT_FALSE(m.mp().Notes[4]->activeSelf());
    m.run(2.68);
    EXPECT_EQ(notesShown(m), 1);
    m.run(0.04);
    EXPECT_EQ(notesShown(m), 0);
}

TEST(MazeModeContactCrash, RemarksAndClipsComeFromTheirRanges) {
    MazeWorld m(0, 0);
    std::set<int> remarks;
    std::set<std::string> clips;
    // Both the remark and the clip are drawn at random, so 60 hits are made to let every possible
    // value turn up. The sets are compared exactly, which catches a value outside the range as
    // well as one never drawn.
    for (int i = 0; i < 60; ++i) {
        m.hit("/Wall");
        for (int k = 0; k < 5; ++k)
            if (m.mp().Notes[k]->activeSelf()) remarks.insert(k);
        clips.insert(m.mp().randomSound->clip.name);
        // Hides the remark right away, so the next round collects only its own draw and not one
        // left over.
        m.mp().noteOff();
    }
    EXPECT_EQ(remarks, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(clips, (std::set<std::string>{"crash0", "crash1", "crash2"}));
}

TEST(MazeModeContactCrash, ATaggedHitPlaysNothing) {
    MazeWorld m(0, 0);
    for (const char* what : {"/Cone", "/Gate", "/Level0/Finish"}) m.hit(what);
    EXPECT_EQ(m.plays("crash"), 0);
    EXPECT_EQ(notesShown(m), 0);
    // Without a remark there must be no pending timer either, since a stray one could later hide a
    // remark from a real crash too early.
    EXPECT_FALSE(m.mp().isInvoking("noteOff"));
}
