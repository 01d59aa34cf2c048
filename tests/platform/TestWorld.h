#pragma once
// A headless world with recording services and a fixed frame time.
#include <functional>
#include <string>

#include "platform/Script.h"
#include "platform/World.h"

namespace cwtest {

struct TestWorld {
    cw::RecordingServices rec;
    cw::World world{rec.services()};

    // Builds `fn` as scene "Test" and steps one frame so it is live.
    explicit TestWorld(std::function<void(cw::World&)> fn = {}, const std::string& name = "Test") {
        if (fn) {
            world.scenes().registerScene(name, std::move(fn));
            world.scenes().load(name);
            step();
        }
    }
    void step(double dt = 0.02) { world.step(dt); }
    // Steps whole frames of `dt` until `seconds` have passed.
    void run(double seconds, double dt = 0.02) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) step(dt);
    }
    int warnings() const { return rec.log.warnings(); }
    bool logged(const std::string& line) const { return rec.log.contains(line); }
};

} // namespace cwtest
