#pragma once
// Saves what the current GL frame shows (before the swap) as a PNG, now or later.
#include <filesystem>
#include <vector>

namespace cw {

struct FramePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // bottom row first, as GL reads it
};

FramePixels readFrame(int width, int height);
bool savePng(const FramePixels& frame, const std::filesystem::path& file);
bool saveScreenshot(const std::filesystem::path& file, int width, int height);

} // namespace cw
