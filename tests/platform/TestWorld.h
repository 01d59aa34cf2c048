#pragma once
// A headless world with recording services and a fixed frame time.
#include <functional>
#include <string>
#include <vector>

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
    // Every line of one level, in order.
    std::vector<std::string> lines(cw::LogLevel level) const {
        std::vector<std::string> out;
        for (auto& l : rec.log.lines())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> warningLines() const { return lines(cw::LogLevel::Warning); }
    std::vector<std::string> errorLines() const { return lines(cw::LogLevel::Error); }
    long long frame() { return world.time().frameCount; }
};

} // namespace cwtest
