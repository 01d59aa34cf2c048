#include "app/window/AudioOutput.h"

#include <SDL.h>

#include "platform/Services.h"

namespace cw {

namespace {
constexpr int kRate = 44100;
constexpr int kFrames = 1024;  // about 23 ms: short enough that a pause is heard at once
AudioOutput* g_current = nullptr;
} // namespace

AudioOutput* AudioOutput::current() { return g_current; }

AudioOutput::AudioOutput(const std::filesystem::path& contentDir, LogService& log)
    : mixer_(kRate), library_(contentDir / "sounds", [&log](std::string_view t) { log.warn(t); }),
      scene_(mixer_, library_), service_(scene_) {
    g_current = this;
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
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (g_current == this) g_current = nullptr;
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::setPaused(bool paused) {
    if (paused == paused_ || device_ == 0) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

double AudioOutput::clock() const { return static_cast<double>(mixer_.framesMixed()) / kRate; }

} // namespace cw
