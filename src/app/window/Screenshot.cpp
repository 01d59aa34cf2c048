/*
 * Reads the finished GL frame into RGB pixels and writes them as a PNG, either directly or through
 * a key request served at the end of a frame. A request only sets asked_; draw then keeps the
 * notice out of that frame, and afterDraw reads the pixels, saves them and sets the notice that
 * later draw calls show and count down. Within a frame the order is therefore ask, draw, render,
 * afterDraw, swap.
 */
#include "app/window/Screenshot.h"

#include "app/window/GlApi.h"
#include "app/window/ScreenshotFiles.h"
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <ctime>
#include <ostream>
#include <system_error>
#include <vector>

namespace cw {

FramePixels readFrame(int w, int h) {
    FramePixels f;
    f.width = w;
    f.height = h;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // RGBA is the one read every GL has (ES 3.0 included); the picture keeps RGB.
    std::vector<unsigned char> rgba(n * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Framebuffer 0 is the window's own, so the read does not depend on what drawing left bound.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    f.rgb.resize(n * 3);
    // Pixel 2 moves from bytes 8 to 10 of rgba to bytes 6 to 8 of rgb; its alpha, byte 11, is
    // dropped.
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < 3; ++k) f.rgb[i * 3 + k] = rgba[i * 4 + k];
    return f;
}

bool savePng(const FramePixels& f, const std::filesystem::path& file) {
    if (f.rgb.empty()) return false;
    // GL gives the bottom row first and PNG stores the top row first. The flag is global in
    // stb_image_write and stays set for later writes.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.string().c_str(), f.width, f.height, 3, f.rgb.data(), f.width * 3) != 0;
}

bool saveScreenshot(const std::filesystem::path& file, int w, int h) {
    return savePng(readFrame(w, h), file);
}

void ScreenshotKey::draw(float dt, int width) {
    if (asked_ || noticeLeft_ <= 0) return;
    noticeLeft_ -= dt;
    // The pivot (0.5, 0) puts the notice's top centre on this point: at width 1280 that is x 640,
    // y 48.
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) * 0.5f, 48.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::Begin("##screenshot-notice", nullptr, flags);
    ImGui::TextUnformatted(notice_.c_str());
    ImGui::End();
}

void ScreenshotKey::afterDraw(int w, int h, std::ostream& log) {
    if (!asked_) return;
    // Cleared before saving, so a failed save is not tried again on the next frame.
    asked_ = false;
    std::error_code ec;
    // A folder that already exists is no error. A real failure is kept in ec and skips the frame
    // read below.
    std::filesystem::create_directories(dir_, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const std::filesystem::path file = nextScreenshotFile(dir_, local);
    if (!ec && savePng(readFrame(w, h), file)) {
        log << "coachway: screenshot saved to " << file.string() << '\n';
        notice_ = "Screenshot saved: " + file.filename().string();
    } else {
        log << "coachway: cannot save a screenshot in " << dir_.string() << '\n';
        notice_ = "Screenshot not saved";
    }
    noticeLeft_ = 3.0f;
}

} // namespace cw
