#pragma once
// The window's sound: the mixer played on SDL's audio device, the clip library
// over content/sounds, and the audio service the scripts call. With no device
// (no sound card, SDL_AUDIODRIVER=dummy) the game runs silent and says so once.
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/AudioScene.h"

namespace cw {

class LogService;
class World;

class AudioOutput {
public:
    AudioOutput(const std::filesystem::path& contentDir, LogService& log);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioService& service() { return service_; }
    // After each frame: what the world wants heard is heard.
    void sync(World& world) { scene_.sync(world); }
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
};

} // namespace cw
