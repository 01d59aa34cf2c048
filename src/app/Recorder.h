#pragma once
// Writes a played session as a scenario file, so a player's bug report replays
// headless to the same result (docs/scenarios.md, "Recording a session").
//
// The session steps with the fixed frame time the file states, paced by the
// clock; the file holds the header and every saved key the session started from,
// then, stamped with the frame they came before, every press, release, click and
// slide, the driving input, the back key and the touches, and at the end the scene
// and the saved keys that changed.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "state/PrefStore.h"

namespace cw {
class World;
}

namespace cw::app {

struct RecordStart {
    std::string scene;          // the first scene, as the build list names it
    std::uint64_t seed = 1;
    double frame = 0.02;
    int systemMemoryMB = 4096;
};

class Recorder {
public:
    // Opens FILE for writing; null with a message when it cannot be written.
    static std::unique_ptr<Recorder> open(const std::filesystem::path& file, std::string& error);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Header and prelude: where the session starts and every key it starts from.
    void begin(const RecordStart& start, const PrefStore& store, InputService& input);
    // How many fixed frames are due after `realSeconds` more of the clock (at least
    // one the first time, so nothing the player does comes before the first frame).
    int framesDue(double realSeconds);
    // Around each frame: writes the input that differs from what a replay holds, then
    // lets one-frame input lapse as a replay does.
    void beforeFrame(const InputService& input);
    void afterFrame(InputService& input);
    // The end: what a replay should find. Also done by the destructor.
    void finish(World& world, const PrefStore& store, const AppService& app);

    double frame() const { return start_.frame; }
    long long framesDone() const { return frames_; }
    const std::filesystem::path& file() const { return file_; }

private:
    Recorder(std::filesystem::path file, std::ofstream out);
    void action(const char* what, const std::string& path, float value);
    void stamp();
    void line(const std::string& text);
    void touches(const InputService& input);

    std::filesystem::path file_;
    std::ofstream out_;
    RecordStart start_;
    std::map<std::string, PrefStore::Value, std::less<>> keysAtStart_;
    InputService* input_ = nullptr;
    long long frames_ = 0;
    long long stamped_ = -1;       // the frame count of the last `at` written
    double pending_ = 0;           // clock seconds not yet stepped
    bool finished_ = false;
    // What a replay's input holds now, so only changes are written.
    float throttle_ = 0, steer_ = 0, brake_ = 0;
    std::vector<Touch> held_;
};

// A number as the scenario reads it back to the same float.
std::string exactNumber(double v);

} // namespace cw::app
