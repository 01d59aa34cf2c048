// The camera that draws, in the real scenes: it shows the coach the player chose.
#include <gtest/gtest.h>

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/Levels2_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "platform/BulletPhysics.h"
#include "platform/CameraChoice.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Measures how far the drawing camera stands from the chosen coach once a real scene has run for a
// while. Chosen writes the choice into the game's static fields and sets them to 0 when it is
// destroyed, so it must be made before cameraToCoach loads the scene and stay alive until that
// returns.
struct Chosen {
    Chosen(int coach, int level) {
        VehicleSelection_Lumbrix::_index = coach;
        Levels2_Lumbrix::LevelNo1 = level;
        LevelSelection::levelNO = level;
    }
    ~Chosen() {
        VehicleSelection_Lumbrix::_index = 0;
        Levels2_Lumbrix::LevelNo1 = 0;
        LevelSelection::levelNO = 0;
    }
};

// How far the drawing camera is from `coach`, after `seconds` of the scene.
float cameraToCoach(const std::string& scene, const std::string& coach, double seconds, std::string& camera) {
    TestWorld t;
    t.world.setPhysics(makeBulletPhysics());
    Content content = Content::open(COACHWAY_CONTENT_DIR);
    content.attach(t.world);
    t.world.scenes().load(scene);
    t.run(seconds);
    Ref<Camera> cam = drawingCamera(t.world);
    GameObject* car = t.world.find(coach).get();
    // The -1 marks a missing camera or coach. It would pass the upper limit of 25, so the caller
    // also checks that the distance is not negative.
    if (!cam || !car) return -1;
    camera = cam->gameObject().name();
    return (cam->gameObject().position() - car->position()).length();
}

TEST(SceneCameraTest, ParkingFollowsTheChosenCoachAfterItsOverview) {
    for (int coach : {0, 2, 4}) {
        Chosen chosen(coach, 1);
        std::string camera;
        float d = cameraToCoach("Parking", "/Coach" + std::to_string(coach), 12, camera);
        EXPECT_GE(d, 0) << coach;
        EXPECT_LT(d, 25) << "coach " << coach << " is seen from " << camera << ", " << d << " m away";
    }
}

} // namespace
