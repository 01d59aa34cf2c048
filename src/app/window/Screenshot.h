#pragma once
// Saves what the current GL frame shows (before the swap) as a PNG, now or later.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace cw {

struct FramePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // bottom row first, as GL reads it
};

FramePixels readFrame(int width, int height);
bool savePng(const FramePixels& frame, const std::filesystem::path& file);
bool saveScreenshot(const std::filesystem::path& file, int width, int height);

// The player's screenshot key (F12): the frame it was pressed in goes to a new file in
// `dir`, the log says where, and a line on screen says so for a few seconds.
class ScreenshotKey {
public:
    explicit ScreenshotKey(std::filesystem::path dir) : dir_(std::move(dir)) {}
    void ask() { asked_ = true; }
    // Draws the notice, unless this frame is the one to be saved (the picture stays clean).
    void draw(float dt, int width);
    // After the frame is drawn, before the swap: saves it when asked. `log` hears the outcome.
    void afterDraw(int pixelsW, int pixelsH, std::ostream& log);

private:
    std::filesystem::path dir_;
    bool asked_ = false;
    std::string notice_;
    float noticeLeft_ = 0;  // seconds the notice still shows
};

} // namespace cw
