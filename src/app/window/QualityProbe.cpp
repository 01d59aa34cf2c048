/*
 * Times frames of the world at Medium: after a warm-up it gathers a fixed number of samples, then
 * decides once, by their median, whether to choose Low.
 */
#include "app/window/QualityProbe.h"

#include <algorithm>
#include <cstdio>

namespace cw {

std::optional<std::string> QualityProbe::frame(bool drewWorld, Quality drawn, double workMs) {
    if (!deciding_ || !drewWorld || drawn != Quality::Medium) return std::nullopt;
    if (++seen_ <= kWarmUp) return std::nullopt;
    ms_.push_back(workMs);
    if (static_cast<int>(ms_.size()) < kSamples) return std::nullopt;
    deciding_ = false;
    std::vector<double> v = ms_;
    // Of 90 samples this is the 46th smallest, so a few stalled frames cannot force Low the way a
    // mean could.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    const double median = v[v.size() / 2];
    if (median <= kBudgetMs) return std::nullopt;
    choseLow_ = true;
    char text[200];
    std::snprintf(text, sizeof text,
                  "coachway: this machine draws Medium quality in %.1f ms a frame (60 fps needs %.1f): "
                  "Low chosen; the settings screen changes it",
                  median, kBudgetMs);
    return std::string(text);
}

} // namespace cw
