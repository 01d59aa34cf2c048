// What the player sees and presses in the city, mode-3 and parking scenes: the camera
// that draws follows the driven vehicle, its camera button works that vehicle alone,
// and the city fuel panel closes with DONE.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/Levels2_Lumbrix.h"
#include "frontend/Levels3_Lumbrix.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/city/GMcity.h"
#include "modes/city/playermode2.h"
#include "modes/offroad3/Playermode3_Lumbrix.h"
#include "platform/CameraChoice.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"
#include "state/SceneId.h"

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

// Holds one loaded scene with a store and world of its own. The level and vehicle choices are
// process-wide statics, so two of these alive at once would overwrite each other's; the tests keep
// one at a time. The level number goes to all four level selectors, so a test can name any of the
// three scenes without knowing which selector its code reads.
struct Scene {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    Scene(const std::string& name, int level, int vehicle) {
        Levels2_Lumbrix::LevelNo1 = level;
        Levels3_Lumbrix::LevelNo1 = level;
        Levels4_Lumbrix::LevelNo4 = level;
        LevelSelection::levelNO = level;
        VehicleSelection_Lumbrix::_index = vehicle;
        // The statics, the physics and the content are in place before the load, since the scene's
        // objects come to life from there on. The single step afterwards means a test's first look
        // is at a scene that has already run a frame.
        t.world.setPhysics(cw::makeBulletPhysics());  // the chase cameras follow after each physics step
        cw::Content::open(kContent).attach(t.world);
        t.world.scenes().load(name);
        t.step();
    }
    // Puts the statics back to zero, so that a later test in the same process does not start on
    // this one's level or vehicle.
    ~Scene() {
        Levels2_Lumbrix::LevelNo1 = 0;
        Levels3_Lumbrix::LevelNo1 = 0;
        Levels4_Lumbrix::LevelNo4 = 0;
        LevelSelection::levelNO = 0;
        VehicleSelection_Lumbrix::_index = 0;
    }
    // Looks an object up and, when it is not there, puts the path in the failure message, so a
    // renamed object is told from a wrong state.
    cw::ObjectRef at(const std::string& path) {
        cw::ObjectRef o = t.world.find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }
    bool press(const std::string& path) { return at(path)->getComponent<cw::Button>()->click(); }
    // Path of the camera that draws, or an empty string when there is none; a comparison with a
    // path then fails with a readable message instead of following a null reference.
    std::string drawing() {
        cw::Ref<cw::Camera> cam = cw::drawingCamera(t.world);
        return cam ? cam->gameObject().path() : "";
    }
    float distance(const std::string& a, const std::string& b) {
        cw::Vec3 d = at(a)->position() - at(b)->position();
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // Shown beside the zero-warning checks, so a failure names the first cause and not just a
    // count. The empty case is handled first because front() needs an element.
    std::string firstWarning() { return t.warningLines().empty() ? "" : t.warningLines().front(); }
};

std::string coach(int v) { return "/Coach" + std::to_string(v); }

} // namespace

TEST(SceneViews, ParkingDrawsFromTheDrivenCoachesChaseCamera) {
    for (int v = 0; v < 5; ++v) {
        SCOPED_TRACE("vehicle " + std::to_string(v));
        Scene s(SceneId::Parking, 2, v);  // a level away from the origin, where an idle camera waits
        s.t.run(10.5);  // the level's start camera hands over to the chase camera
        // ASSERT returns from the whole test function, so a hidden camera rig also ends the run
        // for the vehicles still to come.
        ASSERT_TRUE(s.shown("/RccCam"));
        EXPECT_EQ(s.drawing(), "/RccCam/Chase");
        EXPECT_LT(s.distance("/RccCam/Chase", coach(v)), 20.0f);
        EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
    }
}

TEST(SceneViews, CityCameraButtonWorksTheDrivenCoachAlone) {
    Scene s(SceneId::Citymode, 0, 2);
    EXPECT_TRUE(s.shown("/Coach2/CameraButton"));
    EXPECT_FALSE(s.shown("/Coach0/CameraButton"));
    EXPECT_TRUE(s.press("/Coach2/CameraButton"));
    EXPECT_TRUE(s.shown("/Coach2/Inside"));
    EXPECT_FALSE(s.shown("/Coach2/Chase"));
    // Both coaches carry a camera index of their own: one press moves the driven coach from 0 to
    // 1, while the idle one has to stay at 0.
    EXPECT_EQ(s.at("/Coach0")->getComponent<playermode2>()->ind, 0);
    EXPECT_EQ(s.at("/Coach2")->getComponent<playermode2>()->ind, 1);
    EXPECT_FALSE(s.press("/Coach0/CameraButton"));  // an idle coach's button cannot be pressed
}

TEST(SceneViews, CityFuelPanelClosesWithDoneAndTheCoachDrivesOn) {
    Scene s(SceneId::Citymode, 3, 0);
    // The contact is sent directly, so the coach need not be driven to the pump.
    s.t.world.sendTriggerEnter(s.at(coach(0)), s.at("/Level3/L_3FF0"));
    s.t.run(1.1);
    ASSERT_TRUE(s.shown("/Canvas/FUELMAIN"));
    EXPECT_TRUE(s.press("/Canvas/FUELMAIN/DoneButton"));
    EXPECT_FALSE(s.shown("/Canvas/FUELMAIN"));
    // Zero drag is the sign that the stop has let go of the coach; it is read 3.1 s after the
    // press because the release comes with a delay.
    s.t.run(3.1);
    EXPECT_FLOAT_EQ(s.at(coach(0))->getComponent<cw::Rigidbody>()->drag, 0.0f);
    EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
}

TEST(SceneViews, Mode3CameraButtonRidesTheShownSpeedToggle) {
    Scene s(SceneId::Gameplay_mode3, 0, 1);
    EXPECT_TRUE(s.shown("/Canvas/Ui/Default1/CameraButton"));
    EXPECT_FALSE(s.shown("/Canvas/Ui/Boost1/CameraButton"));
    EXPECT_FALSE(s.shown("/Canvas/Ui/Default0/CameraButton"));
    // The index runs on across the two copies of the button: Default1's press takes it from 0 to 1
    // (Inside), Boost1's from 1 to 2 (Top). A copy with its own count would show Inside again.
    EXPECT_TRUE(s.press("/Canvas/Ui/Default1/CameraButton"));
    EXPECT_TRUE(s.shown("/Coach1/Inside"));
    EXPECT_TRUE(s.press("/Canvas/Ui/Default1"));  // the boost toggle swaps in its own copy
    EXPECT_FALSE(s.shown("/Canvas/Ui/Default1/CameraButton"));
    EXPECT_TRUE(s.press("/Canvas/Ui/Boost1/CameraButton"));
    EXPECT_TRUE(s.shown("/Coach1/Top"));
    EXPECT_EQ(s.at("/Coach0")->getComponent<Playermode3_Lumbrix>()->ind, 0);
    EXPECT_EQ(s.at("/Coach1")->getComponent<Playermode3_Lumbrix>()->ind, 2);
    EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
}

TEST(SceneViews, Mode3RefuellingOfVehicle3ShowsTheCameraBehindIt) {
    Scene s(SceneId::Gameplay_mode3, 1, 3);
    s.t.run(0.5);
    s.t.world.sendTriggerEnter(s.at(coach(3)), s.at("/Level1/filling3"));
    s.t.run(0.5);
    EXPECT_EQ(s.drawing(), "/RccCamera");
    EXPECT_LT(s.distance("/RccCamera", coach(3)), 20.0f);
    EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
}

TEST(SceneViews, CityDrawsFromTheDrivenCoachOnceLevel4sOpeningEnds) {
    // The number of levels is read from the content through a short-lived scene, which is gone
    // again before the loop builds its first one. A level added to the content is then covered
    // without a change here.
    const int levels = [] {
        Scene s(SceneId::Citymode, 0, 0);
        return s.at("/GMcity")->getComponent<GMcity>()->levels.size();
    }();
    // Without this bound an empty level list would pass with nothing checked, and a list of four
    // would skip the opening of level 4.
    EXPECT_GE(levels, 5);
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("city level " + std::to_string(level));
        Scene s(SceneId::Citymode, level, 1);
        if (level == 4) {
            // rfind with start 0 tests for a prefix: it gives 0 when the path begins with
            // "/Level4/" and npos otherwise, as for "/Coach1/Chase".
            EXPECT_EQ(s.drawing().rfind("/Level4/", 0), 0u) << s.drawing();  // its opening camera, in the level
        }
        s.t.run(10.5);  // level 4's opening hands over after 10 s
        EXPECT_EQ(s.drawing(), "/Coach1/Chase");
        EXPECT_EQ(s.t.warnings(), 0) << s.firstWarning();
    }
}
