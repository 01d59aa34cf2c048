#include "app/window/RendererQuality.h"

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

// Sized for software GL on two cores (Low, Medium) and on all of them (High): a 16-bit
// 2048 map costs Medium about 4 ms there, each extra tap about 1.
QualityLook lookOf(Quality q) {
    switch (q) {
        case Quality::Low: return {0, 0, 0, 0.7f, 0};
        case Quality::Medium: return {1, 2048, 1, 1.0f, 0};
        case Quality::High: return {2, 2048, 4, 1.0f, 4};
    }
    return {0, 0, 0, 1.0f, 0};
}

} // namespace cw
