#pragma once
// The window's sound: the mixer played on SDL's audio device, the clip library
// over content/sounds, and the audio service the scripts call. With no device
// (no sound card, SDL_AUDIODRIVER=dummy) the game runs silent and says so once.
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/AudioScene.h"
#include "app/window/SoundReport.h"

namespace cw {

class LogService;
class World;

class AudioOutput {
public:
    // With a report file the sound is mixed in step with the game's clock and no device
    // is opened: what a player would hear, the same on any machine however fast the
    // frames come; the report is written by `writeReport`.
    AudioOutput(const std::filesystem::path& contentDir, LogService& log, std::filesystem::path report = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioService& service() { return service_; }
    // After each frame: what the world wants heard is heard.
    void sync(World& world);
    // With a report: mixes what is heard up to `seconds` of game time.
    void heardUntil(double seconds);
    // False (with a line on stderr) when the report cannot be written; true with none asked.
    bool writeReport() const;
    bool open() const { return device_ != 0; }
    // The device stops asking for sound (and the mixer's voices keep their places) while paused.
    void setPaused(bool paused);
    bool engineHeard() const { return scene_.engineVoice() != 0; }
    // Seconds of sound the device has taken so far: the audio clock.
    double clock() const;
    const AudioMixer& mixer() const { return mixer_; }
    // The window's one sound output while it lives (for the page's checks), or null.
    static AudioOutput* current();

private:
    static void callback(void* self, unsigned char* stream, int bytes);

    AudioMixer mixer_;
    AudioLibrary library_;
    AudioScene scene_;
    WindowAudio service_;
    unsigned device_ = 0;
    bool paused_ = false;
    std::filesystem::path reportFile_;
    SoundReport report_;
};

} // namespace cw
