/*
 * Works out where a screenshot goes: a folder beside the store file, and in it a name made from
 * the given time that is not taken yet.
 */
#include "app/window/ScreenshotFiles.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace cw {

namespace fs = std::filesystem;

fs::path screenshotDir(const fs::path& storeFile) {
    const fs::path data = storeFile.parent_path();
    // A bare file name has no parent path, so its pictures go to ./screenshots.
    return (data.empty() ? fs::path(".") : data) / "screenshots";
}

fs::path nextScreenshotFile(const fs::path& dir, const std::tm& when) {
    char stamp[96];
    // tm_year counts from 1900 and tm_mon from 0: 125 and 0 print as 202501.
    std::snprintf(stamp, sizeof stamp, "coachway-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    // With ec a failed check does not throw. The status is taken without following links, so a
    // dangling link also counts as a taken name.
    std::error_code ec;
    fs::path file = dir / (std::string(stamp) + ".png");
    // Two presses in one second keep both pictures.
    for (int n = 2; fs::exists(fs::symlink_status(file, ec)); ++n) file = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

} // namespace cw
