#include "app/window/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Pitch 0 would hold a voice on one sample forever; very high ones are not musical.
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }
} // namespace

AudioMixer::Voice* AudioMixer::find(VoiceId v) {
    for (auto& voice : voices_)
        if (voice.id == v) return &voice;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId v) const {
    for (auto& voice : voices_)
        if (voice.id == v) return &voice;
    return nullptr;
}

AudioMixer::VoiceId AudioMixer::play(SoundPtr sound, float volume, float pitch, bool loop) {
    if (!sound || sound->samples.empty() || sound->rate <= 0) return 0;
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = next_++;
    if (next_ == 0) next_ = 1;
    v.sound = std::move(sound);
    v.volume = clampVolume(volume);
    v.pitch = clampPitch(pitch);
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::stop(VoiceId v) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [v](const Voice& x) { return x.id == v; });
}

void AudioMixer::setVolume(VoiceId v, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* x = find(v)) x->volume = clampVolume(volume);
}

void AudioMixer::setPitch(VoiceId v, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* x = find(v)) x->pitch = clampPitch(pitch);
}

void AudioMixer::setLoop(VoiceId v, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* x = find(v)) x->loop = loop;
}

void AudioMixer::setPaused(VoiceId v, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* x = find(v)) x->paused = paused;
}

bool AudioMixer::playing(VoiceId v) const {
    std::lock_guard lock(mutex_);
    return find(v) != nullptr;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::setMaster(float volume) {
    std::lock_guard lock(mutex_);
    master_ = clampVolume(volume);
}

float AudioMixer::master() const {
    std::lock_guard lock(mutex_);
    return master_;
}

uint64_t AudioMixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return mixed_;
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    const float invFrames = 1.0f / static_cast<float>(frames);
    const float m0 = masterApplied_, m1 = master_;
    masterApplied_ = m1;
    for (Voice& v : voices_) {
        float target = v.paused ? 0.0f : v.volume;
        float from = v.gain < 0 ? target : v.gain;
        v.gain = target;
        if (v.paused) continue;  // a paused voice keeps its place
        const std::vector<int16_t>& s = v.sound->samples;
        const double len = static_cast<double>(s.size());
        const double stepSize = static_cast<double>(v.pitch) * v.sound->rate / rate_;
        float loudest = 0;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= len) {
                if (!v.loop) break;
                v.pos = std::fmod(v.pos, len);
            }
            size_t a = static_cast<size_t>(v.pos);
            size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            float t = static_cast<float>(v.pos - static_cast<double>(a));
            float sample = (static_cast<float>(s[a]) * (1 - t) + static_cast<float>(s[b]) * t) / 32768.0f;
            const float along = (static_cast<float>(i) + 1) * invFrames;
            float g = from + (target - from) * along;
            out[i] += sample * g;
            loudest = std::max(loudest, std::fabs(sample * g * (m0 + (m1 - m0) * along)));
            v.pos += stepSize;
        }
        if (loudest > 0) {
            float& heard = loudest_[v.sound->name];
            heard = std::max(heard, std::min(1.0f, loudest));
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= static_cast<double>(v.sound->samples.size()); });
    for (int i = 0; i < frames; ++i) {
        float g = m0 + (m1 - m0) * (static_cast<float>(i) + 1) * invFrames;
        out[i] = std::clamp(out[i] * g, -1.0f, 1.0f);
    }
    mixed_ += static_cast<uint64_t>(frames);
}

std::map<std::string, float> AudioMixer::loudest() const {
    std::lock_guard lock(mutex_);
    return loudest_;
}

} // namespace cw
