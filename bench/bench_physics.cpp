// One physics step with one vehicle driving in circles among 500 trigger volumes,
// against Bullet stepping the same bodies on its own: what our syncing, contact
// reporting and write-back add to Bullet's own work.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "Ratios.h"
#include "platform/Physics.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace {

// Both benchmarks advance by this same step, so their times compare like with like.
constexpr float kStep = 0.02f;
// Fills the 25 x 20 grid exactly: index 0 lands at (-100, 1, -80) and index 499 at (92, 1, 72).
// Another count leaves the last row short or adds rows.
constexpr int kVolumes = 500;

// A 25 x 20 grid, 8 m apart.
cw::Vec3 volumeAt(int i) { return {static_cast<float>(i % 25) * 8 - 100, 1, static_cast<float>(i / 25) * 8 - 80}; }

// The Bullet-only benchmark builds the same bodies by hand, so a size or position changed here
// must change there too. Sizes here are full extents and there half extents: a volume of {3, 2, 3}
// becomes {1.5, 1, 1.5}.
void buildScene(cw::World& w) {
    cw::GameObject& g = w.create("Ground");
    g.setPosition({0, -0.5f, 0});
    g.addComponent<cw::BoxCollider>().size = {1000, 1, 1000};
    for (int i = 0; i < kVolumes; ++i) {
        cw::GameObject& v = w.create("Volume" + std::to_string(i));
        v.setTag("Coin");
        v.setPosition(volumeAt(i));
        cw::BoxCollider& c = v.addComponent<cw::BoxCollider>();
        c.size = {3, 2, 3};
        c.isTrigger = true;
    }
    cw::GameObject& bus = w.create("Bus");
    bus.setTag("PlayerCar");
    bus.addComponent<cw::Rigidbody>().drag = 0.01f;
    cw::BoxCollider& body = bus.addComponent<cw::BoxCollider>();
    body.size = {2.5f, 3, 10};
    // Half the height of 3, so the bottom of the box sits at the object's origin, level with the
    // top of the ground at y = 0.
    body.center = {0, 1.5f, 0};
    bus.addComponent<cw::VehicleController>().startEngine();
}

void BM_PhysicsStep_OneVehicle500Triggers(benchmark::State& state) {
    cw::RecordingServices rec;
    cw::World world(rec.services());
    world.setPhysics(cw::makeBulletPhysics());
    world.scenes().registerScene("Bench", buildScene);
    world.scenes().load("Bench");
    rec.input.throttle = 0.6f;
    rec.input.steer = 0.3f;
    for (int i = 0; i < 100; ++i) world.step(0.02);  // settled and under way
    // Times the physics step alone; going through world.step here would add the rest of the frame,
    // which the Bullet side has no counterpart for.
    for (auto _ : state) world.physics().step(world, kStep);
    state.counters["speed_kmh"] = world.find("/Bus")->getComponent<cw::VehicleController>()->speed;
}

// The same bodies, built as our Bullet physics builds them (groups, flags, shapes),
// the bus driven by the same controller; Bullet steps, and nothing is read back.
void BM_BulletStepAlone_OneVehicle500Triggers(benchmark::State& state) {
    // Bullet keeps a pair only when each side's group is in the other's mask. Statics accept just
    // kBody, so the ground and the volumes never pair with one another, while the bus pairs with
    // all of them.
    constexpr int kBody = 1 << 8, kStatic = 1 << 10, kMover = kBody | kStatic;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes bounds for active objects only, which spares the 501 static ones as
    // long as they are marked sleeping.
    dynamics.setForceUpdateAllAabbs(false);

    // Bullet does not own shapes or objects, so these vectors keep them alive. They are declared
    // after the world and so die before it, which is why the objects are removed by hand at the
    // end.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    auto addStatic = [&](btVector3 half, btVector3 at, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setFriction(0.5f);
        // Must precede addCollisionObject, which computes the bounds from this transform; a
        // sleeping object's bounds are not refreshed by later steps.
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        dynamics.addCollisionObject(o.get(), kStatic, kBody);
        o->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    };
    addStatic({500, 0.5f, 500}, {0, -0.5f, 0}, false);
    for (int i = 0; i < kVolumes; ++i) {
        cw::Vec3 p = volumeAt(i);
        addStatic({1.5f, 1, 1.5f}, {p.x, p.y, p.z}, true);
    }

    const float mass = 1000;
    btBoxShape busBox({1.25f, 1.5f, 5});
    btCompoundShape compound(true, 1);
    // The child offset plays the part of the collider's center, keeping the body's origin at the
    // bottom of the box.
    compound.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 1.5f, 0}), &busBox);
    btVector3 inertia;
    compound.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &compound, inertia);
    info.m_friction = 0;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    btRigidBody bus(info);
    // Leaves only turning about the vertical axis, so contacts cannot tip the bus over.
    bus.setAngularFactor(btVector3(0, 1, 0));
    bus.forceActivationState(DISABLE_DEACTIVATION);
    dynamics.addRigidBody(&bus, kBody, kMover);

    cw::VehicleController driver;
    driver.startEngine();
    driver.throttleInput = 0.6f;
    driver.steerInput = 0.3f;
    // Hands the bus's current velocities and rotation to the controller, writes back the
    // velocities it changed in m, and only then lets Bullet integrate them.
    auto step = [&] {
        btQuaternion r = bus.getWorldTransform().getRotation();
        cw::VehicleMotion m{cw::Vec3{bus.getLinearVelocity().x(), bus.getLinearVelocity().y(), bus.getLinearVelocity().z()},
                            cw::Vec3{bus.getAngularVelocity().x(), bus.getAngularVelocity().y(), bus.getAngularVelocity().z()},
                            cw::Quat{r.x(), r.y(), r.z(), r.w()}, mass, true};
        driver.drive(m, kStep);
        bus.setLinearVelocity({m.velocity.x, m.velocity.y, m.velocity.z});
        bus.setAngularVelocity({m.angularVelocity.x, m.angularVelocity.y, m.angularVelocity.z});
        // With 0 substeps Bullet advances by exactly kStep in one go. The default would use fixed
        // steps of 1/60 s, shorter than 0.02 s.
        dynamics.stepSimulation(kStep, 0);
    };
    for (int i = 0; i < 100; ++i) step();  // settled and under way, as above
    for (auto _ : state) step();
    // Metres per second to km/h, so 10 m/s shows as 36; comparing it with the other benchmark's
    // counter tells whether both buses drive alike.
    state.counters["speed_kmh"] = bus.getLinearVelocity().length() * 3.6f;
    for (auto& o : statics) dynamics.removeCollisionObject(o.get());
    dynamics.removeRigidBody(&bus);
}

BENCHMARK(BM_PhysicsStep_OneVehicle500Triggers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletStepAlone_OneVehicle500Triggers)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The names must match the registered benchmarks, since a goal whose name is not found is
    // skipped, not failed. At 1.3, 13 us against 10 us is met and 14 us is not.
    return bench::runWithGoals(argc, argv,
                               {{"physics: 1 vehicle + 500 triggers / Bullet alone", "BM_PhysicsStep_OneVehicle500Triggers",
                                 "BM_BulletStepAlone_OneVehicle500Triggers", 1.3}});
}
