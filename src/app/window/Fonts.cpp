/*
 * Finds a DejaVu face on disk, loads it into ImGui's atlas once per size in the ladder, and later
 * answers each request for a pixel height with one of those fonts.
 */
#include "app/window/Fonts.h"

#include <imgui.h>

#include <filesystem>

#include "platform/Services.h"

namespace cw {

namespace {
const char* const kFaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// Up to about twice the largest text of the 1280 x 720 screen.
const float kSizes[] = {14, 18, 24, 32, 44, 60, 84, 120};
} // namespace

void Fonts::load(LogService& log) {
    ImGuiIO& io = ImGui::GetIO();
    const char* face = nullptr;
    std::error_code ec;
    // The first face that exists wins, so bold is preferred over regular.
    for (const char* f : kFaces)
        if (std::filesystem::exists(f, ec)) {
            face = f;
            break;
        }
    if (!face) {
        log.warn("no DejaVu font found (install fonts-dejavu-core): text uses the built-in pixel font");
        return;
    }
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    for (float s : kSizes)
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(face, s, &cfg)) sizes_.emplace_back(s, f);
    if (!sizes_.empty()) io.FontDefault = pick(20);
}

ImFont* Fonts::pick(float px) const {
    if (sizes_.empty()) return ImGui::GetFont();
    // Relies on load adding sizes in ascending order: 20 passes over 14 and 18 and gets 24, while
    // 130 is beyond the ladder and gets 120.
    for (const auto& [size, font] : sizes_)
        if (size >= px) return font;
    return sizes_.back().second;
}

} // namespace cw
