#pragma once
// Where the screenshot key puts its pictures: one file a press, named after the moment,
// never over an earlier one.
#include <ctime>
#include <filesystem>

namespace cw {

// The screenshots folder of the data folder that holds `storeFile`.
std::filesystem::path screenshotDir(const std::filesystem::path& storeFile);
// `dir`/coachway-YYYYMMDD-HHMMSS.png for `when`; while that file (or a numbered one) is
// there, coachway-YYYYMMDD-HHMMSS-2.png, -3 and so on.
std::filesystem::path nextScreenshotFile(const std::filesystem::path& dir, const std::tm& when);

} // namespace cw
