#pragma once
// Saves what the current GL frame shows (before the swap) as a PNG.
#include <filesystem>

namespace cw {

bool saveScreenshot(const std::filesystem::path& file, int width, int height);

} // namespace cw
