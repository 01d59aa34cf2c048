/*
 * Joins the mixer, clip library, scene and script service, and decides who pulls the sound.
 * Normally SDL's audio thread does, through `callback`. With a report file no device is opened and
 * `heardUntil` mixes up to the game's time instead. In both cases `sync` brings the world onto the
 * voices after a frame, and the mixer's lock keeps that apart from the audio thread.
 */
#include "app/window/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "platform/Services.h"
#include "platform/World.h"

namespace cw {

namespace {
constexpr int kRate = 44100;
constexpr int kFrames = 1024;  // about 23 ms: short enough that a pause is heard at once
AudioOutput* g_current = nullptr;
} // namespace

AudioOutput* AudioOutput::current() { return g_current; }

AudioOutput::AudioOutput(const std::filesystem::path& contentDir, LogService& log, std::filesystem::path report)
    : mixer_(kRate), library_(contentDir / "sounds", [&log](std::string_view t) { log.warn(t); }),
      scene_(mixer_, library_), service_(scene_), reportFile_(std::move(report)) {
    g_current = this;
    // `device_` stays 0 in this mode, so `open` is false and `setPaused` does nothing.
    if (!reportFile_.empty()) {
        mixer_.keepHistory(true);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warn(std::string("audio: no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kFrames;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts our mono float to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.warn(std::string("audio: no sound device: ") + SDL_GetError());
        return;
    }
    // SDL opens a device paused; the callbacks start here.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (g_current == this) g_current = nullptr;
    // Closing waits for a running callback to finish, so it must come before the members, the
    // mixer among them, are destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    // SDL counts bytes, the mixer frames: 4096 bytes are 1024 mono floats.
    out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::setPaused(bool paused) {
    if (paused == paused_ || device_ == 0) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::sync(World& world) {
    scene_.sync(world);
    if (!reportFile_.empty())
        report_.note(clock(), world.scenes().activeName(), world.services().audio.listenerVolume);
}

void AudioOutput::heardUntil(double seconds) {
    if (reportFile_.empty() || !std::isfinite(seconds)) return;
    // Works from the total, so rounding never adds up: 1 s means 44100 frames, mixed as 43 full
    // slices and one of 68. A time already reached mixes nothing. The samples are thrown away; the
    // mixer's figures and history are what remains.
    const auto want = static_cast<long long>(std::llround(seconds * kRate));
    std::vector<float> scratch(kFrames);
    // In the device's own slices, so volume glides sound as they would from the card.
    for (long long left = want - static_cast<long long>(mixer_.framesMixed()); left > 0; left -= kFrames)
        mixer_.mix(scratch.data(), static_cast<int>(std::min<long long>(left, kFrames)));
}

bool AudioOutput::writeReport() const {
    if (reportFile_.empty()) return true;
    if (report_.write(reportFile_, mixer_, library_)) return true;
    std::cerr << "coachway: cannot write the sound report " << reportFile_ << '\n';
    return false;
}

double AudioOutput::clock() const { return static_cast<double>(mixer_.framesMixed()) / kRate; }

} // namespace cw
