/*
 * Sums the playing voices into one mono float buffer and keeps the figures that describe what was
 * heard. `play` and the setters only change voice state, and the sound itself is made when `mix`
 * is called. There each voice is resampled and added, ended voices are dropped, and the sum goes
 * through the master volume and the limiter. Voice gains, the master and the limiter's gain carry
 * over from one call to the next, so consecutive buffers join smoothly. One mutex guards all of
 * this, since controlling and mixing may happen on different threads.
 */
#include "app/window/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {
// NaN passes straight through `std::clamp` and would spoil the whole sum, so a volume that is not
// finite becomes silence.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Quieter than this (-60 dB) is not heard over anything else.
constexpr float kAudible = 0.001f;
// Gaps shorter than this (a loop's seam, a crossfade) leave one stretch heard.
constexpr double kSpanGap = 0.1;
// The loudest the output gets, and how fast it comes back after a pile-up (seconds).
constexpr float kCeiling = 0.98f;
constexpr float kRelease = 0.08f;
// Pitch 0 would hold a voice on one sample forever; very high ones are not musical.
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }
} // namespace

// The caller must hold the mutex. The pointer lasts only until `voices_` next grows or shrinks,
// and an ended voice gives null, which is why setters on an old id do nothing.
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
    // `mix` reads sample 0 and wraps by the length, so an empty sound must never become a voice.
    if (!sound || sound->samples.empty() || sound->rate <= 0) return 0;
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = next_++;
    // When the counter wraps round it skips 0, which callers read as no voice.
    if (next_ == 0) next_ = 1;
    v.sound = std::move(sound);
    v.volume = clampVolume(volume);
    v.pitch = clampPitch(pitch);
    v.loop = loop;
    if (keepHistory_) {
        Heard& h = history_[v.sound->name];
        ++h.starts;
        // The start is stamped with the frames already mixed: 22050 frames at 44100 Hz is 0.5 s.
        h.startedAt.push_back(static_cast<double>(mixed_) / rate_);
    }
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
    // The master glides from the value the last call ended on to the one set now.
    const float m0 = masterApplied_, m1 = master_;
    masterApplied_ = m1;
    for (Voice& v : voices_) {
        float target = v.paused ? 0.0f : v.volume;
        // A gain below 0 marks a voice not mixed yet: it starts at its own volume instead of
        // fading in.
        float from = v.gain < 0 ? target : v.gain;
        v.gain = target;
        // Its gain was just stored as 0, so on resuming it rises from silence over one buffer.
        if (v.paused) continue;  // a paused voice keeps its place
        const std::vector<int16_t>& s = v.sound->samples;
        const double len = static_cast<double>(s.size());
        // Source samples per output frame: a 22050 Hz sound at pitch 1 into 44100 Hz moves by 0.5,
        // at pitch 2 by 1.
        const double stepSize = static_cast<double>(v.pitch) * v.sound->rate / rate_;
        float loudest = 0;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= len) {
                if (!v.loop) break;
                // The remainder keeps the overshoot past the end, so a loop does not drift in
                // time.
                v.pos = std::fmod(v.pos, len);
            }
            size_t a = static_cast<size_t>(v.pos);
            // Position 2.25 blends 0.75 of sample 2 with 0.25 of sample 3. The last sample blends
            // into the first in a loop, and into itself in a one-off.
            size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            float t = static_cast<float>(v.pos - static_cast<double>(a));
            float sample = (static_cast<float>(s[a]) * (1 - t) + static_cast<float>(s[b]) * t) / 32768.0f;
            // Counting from i + 1 makes the glide arrive on the last frame, where the next call
            // picks it up.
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
        if (keepHistory_ && loudest >= kAudible) {
            const double at = static_cast<double>(mixed_) / rate_, until = at + static_cast<double>(frames) / rate_;
            std::vector<Span>& spans = history_[v.sound->name].audible;
            // A stretch ending at 1.00 s and a buffer starting at 1.08 s become one; a start at
            // 1.20 s opens a new one.
            if (!spans.empty() && spans.back().to + kSpanGap >= at) spans.back().to = std::max(spans.back().to, until);
            else spans.push_back({at, until});
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= static_cast<double>(v.sound->samples.size()); });
    // The share of the missing gain won back per frame: at 44100 Hz about 63% returns in 3528
    // frames, which is 0.08 s.
    const float release = 1.0f - std::exp(-1.0f / (kRelease * static_cast<float>(rate_)));
    for (int i = 0; i < frames; ++i) {
        float g = m0 + (m1 - m0) * (static_cast<float>(i) + 1) * invFrames;
        // Sounds that pile up past full scale (a crash on a horn on the music) are turned
        // down at once and let back up gently, instead of being cut off into a crackle.
        const float x = out[i] * g;
        if (std::fabs(x) > kCeiling) ++limited_;
        // A level of 1.96 brings the gain to 0.5, so this very sample leaves at 0.98.
        if (std::fabs(x) * limit_ > kCeiling) limit_ = kCeiling / std::fabs(x);
        const float y = std::clamp(x * limit_, -1.0f, 1.0f);
        // The climb only ever nears 1, so the last sliver is jumped.
        limit_ = limit_ > 0.9999f ? 1.0f : limit_ + (1.0f - limit_) * release;
        peak_ = std::max(peak_, std::fabs(y));
        if (std::fabs(y) >= 1.0f) ++clipped_;
        out[i] = y;
    }
    // Moved on last, so the history above is stamped with the time this buffer began.
    mixed_ += static_cast<uint64_t>(frames);
}

std::map<std::string, float> AudioMixer::loudest() const {
    std::lock_guard lock(mutex_);
    return loudest_;
}

float AudioMixer::outputPeak() const {
    std::lock_guard lock(mutex_);
    return std::min(peak_, 1.0f);
}

uint64_t AudioMixer::clippedSamples() const {
    std::lock_guard lock(mutex_);
    return clipped_;
}

uint64_t AudioMixer::limitedSamples() const {
    std::lock_guard lock(mutex_);
    return limited_;
}

void AudioMixer::keepHistory(bool keep) {
    std::lock_guard lock(mutex_);
    keepHistory_ = keep;
}

std::map<std::string, AudioMixer::Heard> AudioMixer::history() const {
    std::lock_guard lock(mutex_);
    return history_;
}

} // namespace cw
