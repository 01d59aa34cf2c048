#pragma once
// Our own software mixer: mono 16-bit sounds played on voices, each with its own
// volume, pitch (played by resampling), loop and pause, under one master volume.
// No device here: the window's audio callback asks it for frames, and tests mix
// into a buffer and look at the numbers.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cw {

struct Sound {
    std::string name;
    int rate = 22050;
    std::vector<int16_t> samples;
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};
using SoundPtr = std::shared_ptr<const Sound>;

class AudioMixer {
public:
    using VoiceId = uint32_t;  // 0 is never a voice

    explicit AudioMixer(int outputRate = 44100) : rate_(outputRate) {}
    int outputRate() const { return rate_; }

    VoiceId play(SoundPtr sound, float volume, float pitch, bool loop);
    void stop(VoiceId v);
    void setVolume(VoiceId v, float volume);
    void setPitch(VoiceId v, float pitch);
    void setLoop(VoiceId v, bool loop);
    void setPaused(VoiceId v, bool paused);
    // False once the voice has ended (stopped, or a one-off play reached its end).
    bool playing(VoiceId v) const;
    int voiceCount() const;
    void setMaster(float volume);
    float master() const;

    // Adds nothing, writes `frames` mono samples in -1..1. Gains glide over one
    // call, so a mute or a volume step never clicks; a limiter keeps the sum under full scale.
    void mix(float* out, int frames);
    // Frames mixed so far: the audio clock.
    uint64_t framesMixed() const;
    // By sound name, the loudest each has been in what was mixed (after its volume and the
    // master): what a listener actually heard, 0 for a sound only ever played muted.
    std::map<std::string, float> loudest() const;
    // The mixed output after the master: its loudest sample, how many samples reached full
    // scale (cut off there: heard as a crackle), and how many came out of the voices louder
    // than the limiter lets through (sounds piled up too loud; turned down, not cut off).
    float outputPeak() const;
    uint64_t clippedSamples() const;
    uint64_t limitedSamples() const;

    // What a check listens for, kept only once asked (a long session would pile it up):
    // when each sound started and the stretches it was audible, on the audio clock.
    struct Span {
        double from = 0, to = 0;
    };
    struct Heard {
        int starts = 0;
        std::vector<double> startedAt;
        std::vector<Span> audible;
    };
    void keepHistory(bool keep);
    std::map<std::string, Heard> history() const;

private:
    struct Voice {
        VoiceId id = 0;
        SoundPtr sound;
        double pos = 0;  // in source samples
        float volume = 1, pitch = 1;
        float gain = -1;  // what was applied at the end of the last mix; -1: not yet
        bool loop = false, paused = false;
    };
    Voice* find(VoiceId v);
    const Voice* find(VoiceId v) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int rate_;
    VoiceId next_ = 1;
    float master_ = 1, masterApplied_ = 1;
    uint64_t mixed_ = 0;
    std::map<std::string, float> loudest_;
    float peak_ = 0;
    uint64_t clipped_ = 0, limited_ = 0;
    float limit_ = 1;  // the limiter's gain now
    bool keepHistory_ = false;
    std::map<std::string, Heard> history_;
};

} // namespace cw
