/*
 * Runs the maze mode on the real scene content, where the other tests use a scene built in code.
 * It guards what only the content can get wrong: lists of unequal length, missing volumes or
 * children, and references that lead to warnings. `MazeScene` selects level and vehicle, attaches
 * the content and loads the scene; the tests then send contacts and button calls and expect a log
 * without warnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/maze/MazePlayer.h"
#include "modes/maze/Mazemode.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

// The directory is a macro that has to be defined when this file is compiled.
const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

struct MazeScene {
    // Declared before the world, so it is created first and destroyed last. Being in memory, it
    // starts each scene without saved progress.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    MazeScene(int level, int vehicle) {
        LevelSelection::levelNO = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        // The content must be attached before the load, and the selection set before both. The
        // step after it gives the loaded scene its first frame.
        cw::Content::open(kContent).attach(t.world);
        t.world.scenes().load(SceneId::Mazemode);
        t.step();
    }
    ~MazeScene() {
        LevelSelection::levelNO = 0;
        VehicleSelection_Lumbrix::_index = 0;
        Mazemode::MazemodetoMOODSSELECTION = false;
    }
    Mazemode& mm() { return *t.world.find("/GameManager")->getComponent<Mazemode>(); }
    // Put into failure messages, so that a bare count of warnings comes with the text of the first
    // one.
    std::string firstWarning() { return t.warningLines().empty() ? "" : t.warningLines().front(); }
};

// Tags of the volumes under a level root, and whether each that needs a child 0 has one.
void collectTags(cw::ObjectRef o, std::set<std::string>& tags, int& childless) {
    for (cw::ObjectId id : o->children()) {
        cw::ObjectRef c(id);
        const std::string& tag = c->tag();
        tags.insert(tag);
        // These three are expected to have a child 0, so a volume without children counts as an
        // error in the content.
        if ((tag == "Finish" || tag == "fire" || tag == "particledrum") && c->childCount() == 0) ++childless;
        // Volumes may sit at any depth below the root, so the search goes down through each child.
        collectTags(c, tags, childless);
    }
}

} // namespace

TEST(MazeModeScene, EveryLevelAndVehicleSetsUpAndCompletesWithoutWarnings) {
    int levels = 0;
    int vehicles = 0;
    {
        // This scene only supplies the two counts. Its block ends before the loop, so its world is
        // gone and the statics are reset when the next scene selects its own.
        MazeScene s(0, 0);
        levels = s.mm().levelz.size();
        vehicles = s.mm().player.size();
    }
    EXPECT_GE(vehicles, 5);  // as many as the garage offers
    EXPECT_GE(levels, 3);
    for (int level = 0; level < levels; ++level) {
        for (int v = 0; v < vehicles; ++v) {
            SCOPED_TRACE("level " + std::to_string(level) + " vehicle " + std::to_string(v));
            MazeScene s(level, v);
            Mazemode& mm = s.mm();
            EXPECT_EQ(mm.Destinationcameras.size(), levels);
            EXPECT_EQ(mm.levelTime.size(), levels);
            EXPECT_GE(mm.startpos->childCount(), levels);
            EXPECT_TRUE(mm.levelz[level]->activeInHierarchy());
            EXPECT_TRUE(mm.player[v]->activeInHierarchy());
            // The checks below use up 5 + 11 = 16 s, so a level of more than 30 s cannot run out
            // and open the failed panel meanwhile.
            EXPECT_GT(mm.levelTime[level], 30);
            // Gets past the opening view, which ends with the start button appearing after 4.7 s.
            s.t.run(5);
            EXPECT_TRUE(mm.strtbtn->activeInHierarchy());
            cw::ObjectRef finish = mm.levelz[level]->find("Finish");
            // An assertion that stops the test, because the following lines dereference the
            // object.
            ASSERT_TRUE(finish);
            EXPECT_EQ(finish->tag(), "Finish");
            s.t.world.sendTriggerEnter(mm.player[v], finish);
            // Long enough for the last step of the result, the buttons 8.5 s after completion.
            s.t.run(11);
            EXPECT_TRUE(mm.BTN->activeInHierarchy());
            EXPECT_FALSE(mm.PANELS[2]->activeInHierarchy());
            EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
            EXPECT_TRUE(s.t.errorLines().empty());
        }
    }
}

// Every level needs the four volumes listed in the loop. The gate and tutorial volumes have to
// appear in at least one level, so they are checked against the union.
TEST(MazeModeScene, LevelsHoldTheVolumesTheContactScriptKnows) {
    MazeScene s(0, 0);
    std::set<std::string> all;
    for (int level = 0; level < s.mm().levelz.size(); ++level) {
        SCOPED_TRACE(level);
        std::set<std::string> tags;
        int childless = 0;
        collectTags(s.mm().levelz[level], tags, childless);
        EXPECT_EQ(childless, 0);
        for (const char* needed : {"Finish", "WORNGWAY", "fire", "particledrum"}) EXPECT_TRUE(tags.count(needed)) << needed;
        all.insert(tags.begin(), tags.end());
    }
    EXPECT_TRUE(all.count("SHUTER"));
    EXPECT_TRUE(all.count("tutrioalcam"));
}

TEST(MazeModeScene, ButtonsAndContactsRunWithoutWarnings) {
    MazeScene s(0, 2);
    Mazemode& mm = s.mm();
    cw::ObjectRef car = mm.player[2];
    s.t.run(5);
    mm.Pause();
    mm.resume();
    mm.Camerachange();
    // Lets the destination view finish, so that its release of the vehicle does not fall into the
    // calls below.
    s.t.run(5);
    mm.cambtn2();
    mm.ok();
    mm.Up();
    mm.Down();
    mm.controlchange();
    mm.buttonfunction("nextmusic");
    cw::ObjectRef level = mm.levelz[0];
    // These are object names from level 0 of the content and have to be changed along with it.
    for (const char* volume : {"ShutterVolume", "WrongWay1", "Fire1", "Drum1", "TutorialCam"})
        s.t.world.sendTriggerEnter(car, level->find(volume));
    s.t.world.sendCollisionEnter(car, level->find("Wall1"));
    EXPECT_TRUE(mm.SHUTTERGATE->enabled());
    EXPECT_TRUE(mm.WORNGIMAGE->activeInHierarchy());
    EXPECT_TRUE(level->find("Fire1/Flames")->activeInHierarchy());
    EXPECT_TRUE(level->find("Drum1/Blast")->activeInHierarchy());
    EXPECT_TRUE(mm.tutrioalimage->activeInHierarchy());
    // The wall is hit last, so the newest sound must be one whose clip name begins with "crash".
    EXPECT_EQ(s.t.rec.audio.plays.back().clip.rfind("crash", 0), 0u);
    // Gives delayed steps of the contacts time to run, so that their warnings are counted too.
    s.t.run(3);
    EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
}
