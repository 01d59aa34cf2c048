#pragma once
// What the world asks to hear, made heard: after each frame every AudioSource's
// play, pause, stop, clip, loop, volume, pitch and mute, the listener volume and
// the player's engine are brought onto the mixer's voices.
//
// `WindowAudio` is the audio service the window gives the scripts: plays are
// noted as they happen and carried out at the next `sync`.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/window/AudioLibrary.h"
#include "app/window/AudioMixer.h"
#include "platform/Components.h"
#include "platform/Services.h"

namespace cw {

class World;
class VehicleController;

// The engine note of the vehicle package: pitch from the minimum at a standstill
// up with road speed and throttle, level from the idle volume up with throttle.
struct EngineNote {
    float pitch = 1, volume = 0;
};
EngineNote engineNote(const VehicleController& car);

class AudioScene {
public:
    AudioScene(AudioMixer& mixer, AudioLibrary& library) : mixer_(mixer), library_(library) {}
    AudioScene(const AudioScene&) = delete;
    AudioScene& operator=(const AudioScene&) = delete;

    void played(const std::string& sourcePath, const std::string& clip, bool oneShot);
    void sync(World& world);
    // Everything falls silent (the world is going away).
    void stopAll();

    // For checks: the looping or playing voice of a source, 0 when it has none.
    AudioMixer::VoiceId voiceOf(const AudioSource& source) const;
    AudioMixer::VoiceId engineVoice() const { return engine_; }

private:
    struct Track {
        Ref<AudioSource> source;
        AudioMixer::VoiceId main = 0;
        std::string clip;  // what `main` plays
        std::vector<AudioMixer::VoiceId> shots;
        int playCount = 0;
        bool fresh = true, wasActive = false;  // first seen this sync; switched on at the last
        bool paused = false;
    };
    struct Event {
        std::string path, clip;
        bool oneShot;
    };
    VehicleController* gather(World& world);
    void carryOut(const Event& e);
    void follow(Track& t);
    void driveEngine(VehicleController* car);

    AudioMixer& mixer_;
    AudioLibrary& library_;
    std::map<uint64_t, Track> tracks_;  // by the source's serial
    std::vector<Event> events_;
    AudioMixer::VoiceId engine_ = 0;
};

class WindowAudio : public AudioService {
public:
    explicit WindowAudio(AudioScene& scene) : scene_(scene) {}
    void played(const std::string& sourcePath, const std::string& clip, bool oneShot) override {
        scene_.played(sourcePath, clip, oneShot);
    }

private:
    AudioScene& scene_;
};

} // namespace cw
