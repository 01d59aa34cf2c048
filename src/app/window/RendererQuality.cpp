#include "app/window/RendererQuality.h"

#include <algorithm>

namespace cw {

const char* qualityName(Quality q) {
    switch (q) {
        case Quality::Low: return "Low";
        case Quality::Medium: return "Medium";
        case Quality::High: return "High";
    }
    return "?";
}

Quality qualityOfLevel(int level) {
    if (level <= 0) return Quality::Low;
    return level == 1 ? Quality::Medium : Quality::High;
}

// Sized for software GL on two cores (Low, Medium) and on all of them (High). Low draws
// the world at half size and shows each of its pixels as a 2x2 block: the view's
// pixels are most of the frame there, and filtering the picture up cost as much again.
// High's two cascades of 1024 put the first 18 m into the texels Medium spreads over 60:
// two of 2048 drew no sharper there and cost High 3 ms of its 16 on all cores.
QualityLook lookOf(Quality q) {
    switch (q) {
        case Quality::Low: return {0, 0, 0, 0.5f, 0};
        case Quality::Medium: return {1, 1024, 1, 1.0f, 0};
        case Quality::High: return {2, 1024, 4, 1.0f, 4};
    }
    return {0, 0, 0, 1.0f, 0};
}

int softwareRasterThreads(int cpus) {
    return std::clamp(2 * cpus, 2, 16);
}

} // namespace cw
