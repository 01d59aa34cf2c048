#pragma once
// The window front end: plays the game in an SDL2/OpenGL window.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace cw {

class AudioService;
class SessionHook;
class World;

struct WindowOptions {
    std::filesystem::path contentDir;
    std::filesystem::path storeFile;
    std::string scene;          // first scene; empty: first of the build list
    uint64_t seed = 1;
    bool verbose = false;       // console prints on stdout; otherwise only warnings and errors
    int width = 1280, height = 720;
    // For checks: run this many seconds, save a PNG of the last frame, and quit.
    double seconds = -1;
    std::filesystem::path screenshot;
    // For checks: what was heard, written here when the window closes (the sound then
    // follows the game's clock instead of a device's).
    std::filesystem::path soundReport;
    // For the frame bench: time this many frames, print median and 99th percentile, and quit.
    int benchFrames = 0;
    // --quality: the picture's level (0 Low, 1 Medium, 2 High) instead of the game's own setting.
    bool forceQuality = false;
    int quality = 1;
    bool fxaa = false;  // --fxaa: High's antialiasing without multisampling
    // A scenario or an autoplay run shown in the window: it runs the replay, given the window's audio
    // and what to do after each frame (draw, keep time; false once the window closed).
    std::function<int(AudioService& audio, std::function<bool(World&)> afterFrame)> scenario;
    // Watches the session and steps the world for it (--record).
    std::shared_ptr<SessionHook> session;
};

// Returns the process exit code.
int runWindow(const WindowOptions& options);
// The picture drawn last, as PNG; false when it cannot be written.
bool saveScreenshot(const std::filesystem::path& file, int w, int h);

} // namespace cw
