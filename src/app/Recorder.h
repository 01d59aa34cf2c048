#pragma once
// Writes a played session as a scenario file, so a player's bug report replays
// headless to the same result (docs/scenarios.md, "Recording a session").
//
// The session steps with a fixed frame time, paced by the clock. The file holds the
// header and every saved key the session started from; then, stamped with the frame
// they came after, every press, release, click and slide, the driving input, the
// back key and the touches; at the end the scene and the saved keys that changed.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/SessionHook.h"
#include "platform/Services.h"
#include "state/PrefStore.h"

namespace cw::app {

class Recorder : public SessionHook {
public:
    static constexpr double kFrame = 0.02;
    // Most frames one step catches up; a longer stall (a dragged window) is let go.
    static constexpr int kMaxCatchUp = 25;

    // Opens FILE for writing; null with a message when it cannot be written.
    static std::unique_ptr<Recorder> open(const std::filesystem::path& file, std::uint64_t seed, std::string& error);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void begin(const std::string& firstScene, const PrefStore& store, InputService& input,
               const AppService& app) override;
    void step(World& world, InputService& input, double realSeconds) override;
    void end(World& world, const PrefStore& store, const AppService& app) override;

    // The parts of step. Frames due after `realSeconds` more of the clock: at least
    // one while one-frame input (the back key, a touch beginning, moving or ending)
    // waits, so none is lost between frames.
    int framesDue(double realSeconds, const InputService& input);
    // Writes the input that differs from what a replay holds.
    void beforeFrame(InputService& input);
    // Lets one-frame input lapse, as a replay does.
    void afterFrame(InputService& input);

    long long framesDone() const { return frames_; }
    const std::filesystem::path& file() const { return file_; }

private:
    Recorder(std::filesystem::path file, std::ofstream out, std::uint64_t seed);
    void action(const char* what, const std::string& path, float value);
    void stamp();
    void line(const std::string& text);
    void touches(const InputService& input);

    std::filesystem::path file_;
    std::ofstream out_;
    std::uint64_t seed_;
    std::map<std::string, PrefStore::Value, std::less<>> keysAtStart_;
    InputService* input_ = nullptr;
    long long frames_ = 0;
    long long stamped_ = 0;        // the frame count of the last `at` written
    double pending_ = 0;           // clock seconds not yet stepped
    bool ended_ = false;
    std::string lastSlide_;        // "path value" of the last slide written
    // What a replay's input holds now, so only changes are written.
    float throttle_ = 0, steer_ = 0, brake_ = 0;
    std::vector<Touch> held_;
};

// A number as a scenario reads it back to the same float.
std::string exactNumber(float v);
// A word as a scenario reads it back: quoted when it must be.
std::string scenarioWord(const std::string& text);

} // namespace cw::app
