// One physics step with one vehicle driving in circles among 500 trigger volumes.
#include <benchmark/benchmark.h>

#include "platform/Physics.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace {

void buildScene(cw::World& w) {
    cw::GameObject& g = w.create("Ground");
    g.setPosition({0, -0.5f, 0});
    g.addComponent<cw::BoxCollider>().size = {1000, 1, 1000};
    for (int i = 0; i < 500; ++i) {  // a 25 x 20 grid, 8 m apart
        cw::GameObject& v = w.create("Volume" + std::to_string(i));
        v.setTag("Coin");
        v.setPosition({static_cast<float>(i % 25) * 8 - 100, 1, static_cast<float>(i / 25) * 8 - 80});
        cw::BoxCollider& c = v.addComponent<cw::BoxCollider>();
        c.size = {3, 2, 3};
        c.isTrigger = true;
    }
    cw::GameObject& bus = w.create("Bus");
    bus.setTag("PlayerCar");
    bus.addComponent<cw::Rigidbody>().drag = 0.01f;
    cw::BoxCollider& body = bus.addComponent<cw::BoxCollider>();
    body.size = {2.5f, 3, 10};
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
    for (auto _ : state) world.physics().step(world, 0.02f);
    state.counters["speed_kmh"] = world.find("/Bus")->getComponent<cw::VehicleController>()->speed;
}
BENCHMARK(BM_PhysicsStep_OneVehicle500Triggers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
