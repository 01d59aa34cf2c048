#pragma once
// The bus both pick-up fixtures drive, with its GetPoints wired to the gauges it fills.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "modes/ModeSceneKit.h"
#include "modes/pickup/GetPoints.h"
#include "platform/Components.h"
#include "platform/Waypoint.h"
#include "platform/World.h"

namespace pickuptest {

// What GetPoints reads on screen: the parking fill, the coin picture, health and fuel.
struct Gauges {
    cw::GameObject& parking;
    cw::ObjectRef coin;
    cw::GameObject& health;
    cw::GameObject& fuel;
};

// On `canvas`: "ParkingImage" (hidden, empty), "HealthImg", "FuelImg", and "CoinImg" hidden.
inline Gauges makeGauges(cw::World& w, cw::ObjectRef canvas) {
    cw::GameObject& parking = modetest::make(w, "ParkingImage", canvas, false);
    parking.addComponent<cw::Image>().setFillAmount(0);
    cw::GameObject& health = modetest::make(w, "HealthImg", canvas);
    health.addComponent<cw::Image>();
    cw::GameObject& fuel = modetest::make(w, "FuelImg", canvas);
    fuel.addComponent<cw::Image>();
    cw::ObjectRef coin = modetest::make(w, "CoinImg", canvas, false).ref();
    return {parking, coin, health, fuel};
}

struct PointsBus {
    modetest::PlayerBus pb;
    GetPoints& gpts;
    cw::ObjectRef characterPoint, boardPath;
    std::vector<cw::ObjectRef> outer;
};

// The player's bus; then `beforePaths` adds its own children; then a "CharacterPoint",
// a "BoardPath" ending at its "Door" and `outer` kerb paths "OuterPath<first + k>";
// last GetPoints with the door, its sound, the gauges and the paths.
template <class BeforePaths>
PointsBus makePointsBus(cw::World& w, const Gauges& g, int outer, int first, BeforePaths beforePaths) {
    modetest::PlayerBus pb = modetest::makePlayerBus(w);
    const cw::ObjectRef bus = pb.obj.ref();
    beforePaths(pb);
    cw::ObjectRef characterPoint = modetest::make(w, "CharacterPoint", bus).ref();
    cw::GameObject& bp = modetest::make(w, "BoardPath", bus);
    bp.addComponent<cw::PathContainer>();
    modetest::make(w, "Door", bp.ref()).setLocalPosition({1.5f, 0, 2});
    std::vector<cw::ObjectRef> outerPaths;
    for (int k = 0; k < outer; ++k) {
        cw::GameObject& op = modetest::make(w, "OuterPath" + std::to_string(first + k), bus);
        op.addComponent<cw::PathContainer>();
        modetest::make(w, "Kerb", op.ref()).setLocalPosition({4, 0, 2.0f * static_cast<float>(k)});
        outerPaths.push_back(op.ref());
    }
    auto& gpts = pb.obj.addComponent<GetPoints>();
    gpts.BusDoorSound = {"door"};
    gpts.BusDoor = &pb.door;
    gpts.parkingImage = g.parking.getComponent<cw::Image>();
    gpts.CoinImg = g.coin;
    gpts.HealthImg = g.health.getComponent<cw::Image>();
    gpts.fuelRefillImg = g.fuel.getComponent<cw::Image>();
    gpts.paths = cw::Array<cw::Ref<cw::PathContainer>>{bp.getComponent<cw::PathContainer>()};
    for (auto& op : outerPaths) gpts.OuterPath.push_back(op->getComponent<cw::PathContainer>());
    gpts.characterPoint = characterPoint;
    return {pb, gpts, characterPoint, bp.ref(), outerPaths};
}

// The vehicle camera following the bus, and its pivot.
inline std::pair<cw::ObjectRef, cw::ObjectRef> makeBusCamera(cw::World& w, cw::VehicleController& bus) {
    cw::GameObject& cam = modetest::make(w, "RCCCamera");
    cam.addComponent<cw::ChaseCamera>().playerCar = &bus;
    return {cam.ref(), modetest::make(w, "Pivot", cam.ref()).ref()};
}

} // namespace pickuptest
