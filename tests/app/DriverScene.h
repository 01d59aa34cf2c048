#pragma once
// The tiny scene both drivers' tests play: the coach of the game's scenes on a ground plane,
// `rest` adding objects and the route, and route points written from (x, z, speed).
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"

namespace drivertest {

inline std::string scene(const std::string& rest, const std::string& engine = "true") {
    return R"({"scene": "Fixture", "objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
      {"name": "Bus", "tag": "PlayerCar", "position": [0, 1.5, 0], "components": [
        {"type": "Rigidbody", "mass": 6000, "drag": 0.01, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": [2.5, 3, 12]},
        {"type": "VehicleController", "maxspeed": 60, "maxEngineTorque": 9000, "brakeTorque": 16000,
         "wheelbase": 6.6, "steerAngle": 38, "engineRunning": )" +
           engine + R"(}]})" + rest + "]}";
}

inline std::string points(const std::vector<std::array<float, 3>>& xzv) {
    std::string s;
    for (const auto& p : xzv)
        s += (s.empty() ? "" : ", ") + std::string("{\"position\": [") + std::to_string(p[0]) + ", 0, " +
             std::to_string(p[1]) + "], \"speed\": " + std::to_string(p[2]) + "}";
    return "[" + s + "]";
}

// A test world with that scene's coach read as the drivers' tests read it, and the driver's notes.
struct DriverWorld : cwtest::TestWorld {
    std::vector<std::string> notes, presses;

    cw::GameObject& bus() { return *world.find("/Bus").get(); }
    cw::VehicleController& car() { return *bus().getComponent<cw::VehicleController>().get(); }
    float yaw() {
        cw::Vec3 f = bus().rotation() * cw::Vec3::forward();
        return std::atan2(f.x, f.z) * 180 / std::numbers::pi_v<float>;
    }
    bool noted(const std::string& part) const {
        for (const std::string& n : notes)
            if (n.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace drivertest
