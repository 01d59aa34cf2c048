// A chase camera with no vehicle of its own follows the one the player drives, so
// one camera serves a scene that offers several vehicles; the scene looks start afresh
// with each scene.
#include <gtest/gtest.h>

#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"

using namespace cw;

namespace {

void bus(World& w, GameObject& parent, const std::string& name, Vec3 at, bool active) {
    GameObject& b = w.create(name, parent.ref());
    b.setActive(active);
    b.setPosition(at);
    b.addComponent<Rigidbody>().drag = 0.01f;
    b.addComponent<BoxCollider>().size = {2, 2, 4};
    b.addComponent<VehicleController>().startEngine();
}

} // namespace

TEST(ChaseCameraPlayer, WithoutATargetItFollowsThePlayersVehicle) {
    cwtest::TestWorld t;
    t.world.setPhysics(makeBulletPhysics());
    t.world.scenes().registerScene("Drive", [](World& w) {
        w.create("Ground").addComponent<BoxCollider>().size = {1000, 1, 1000};
        GameObject& fleet = w.create("Fleet");
        fleet.setTag("PlayerCar");  // the vehicles are found under it
        bus(w, fleet, "Bus0", {0, 1, 0}, false);
        bus(w, fleet, "Bus1", {40, 1, 20}, true);
        ChaseCamera& cam = w.create("Camera").addComponent<ChaseCamera>();
        cam.TPSDistance = 10;
        cam.TPSHeight = 3;
    });
    t.world.scenes().load("Drive");
    t.run(0.1);
    Vec3 cam = t.world.find("/Camera")->position();
    Vec3 chosen = t.world.find("/Fleet/Bus1")->position();
    EXPECT_NEAR(cam.x, chosen.x, 0.1);
    EXPECT_NEAR(cam.z, chosen.z - 10, 0.1);
    EXPECT_NEAR(cam.y, chosen.y + 3, 0.1);
}

TEST(SceneLooks, AReloadedSceneStartsFromItsOwnSkyAndTextures) {
    cwtest::TestWorld t([](World&) {});
    t.world.scenes().looks().skybox = Material{"skysnow"};
    t.world.scenes().looks().setTexture(Material{"road"}, Sprite{"snow"});
    EXPECT_EQ(t.world.scenes().looks().texture(Material{"road"}).name, "snow");
    EXPECT_EQ(t.world.scenes().looks().texture(Material{"grass"}).name, "");
    t.world.scenes().reloadCurrent();
    t.step();
    EXPECT_EQ(t.world.scenes().looks().skybox.name, "");
    EXPECT_EQ(t.world.scenes().looks().texture(Material{"road"}).name, "");
}
