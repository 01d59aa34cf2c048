#pragma once
// The first start's choice of quality: a machine that cannot draw Medium at 60 fps
// starts at Low. Plain data (no GL), so the choice is checked without a display.
#include <optional>
#include <string>
#include <vector>

#include "app/window/RendererQuality.h"

namespace cw {

class QualityProbe {
public:
    static constexpr int kWarmUp = 30;    // frames skipped first: programs built, pictures loaded
    static constexpr int kSamples = 90;   // frames timed after them
    static constexpr double kBudgetMs = 1000.0 / 60.0;

    // Only a first start chooses; a later one keeps what the player (or that choice) saved.
    explicit QualityProbe(bool firstStart) : deciding_(firstStart) {}

    // After each frame: whether it drew the world (menus draw none) and at which level,
    // and how long its own work took (not the wait for the screen). Only frames of the
    // world at Medium count. Returns the message when this frame chose Low.
    std::optional<std::string> frame(bool drewWorld, Quality drawn, double workMs);

    bool deciding() const { return deciding_; }
    bool choseLow() const { return choseLow_; }

private:
    bool deciding_;
    bool choseLow_ = false;
    int seen_ = 0;
    std::vector<double> ms_;
};

} // namespace cw
