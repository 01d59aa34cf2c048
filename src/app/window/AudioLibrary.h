#pragma once
// Clip names to sounds: content/sounds/NAME.wav, loaded once and kept. A name
// with no file of its own gets the quiet default sound and one log line.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "app/window/AudioMixer.h"

namespace cw {

// A mono 16-bit PCM WAV file; empty on anything else, with the reason.
SoundPtr loadWav(const std::filesystem::path& file, std::string& problem);

class AudioLibrary {
public:
    using Warn = std::function<void(std::string_view)>;
    AudioLibrary(std::filesystem::path soundDir, Warn warn);

    // Never empty while the default sound loads; the same pointer for the same name.
    SoundPtr sound(const std::string& clip);
    // True when the clip has a sound file of its own.
    bool has(const std::string& clip) const;
    const std::filesystem::path& folder() const { return dir_; }
    // Clip names asked for that had no sound of their own (heard as the default).
    const std::set<std::string, std::less<>>& missing() const { return missing_; }

    static constexpr const char* kDefault = "default";
    static constexpr const char* kEngineLoop = "engine_loop";

private:
    std::filesystem::path fileFor(const std::string& clip) const;

    std::filesystem::path dir_;
    Warn warn_;
    std::map<std::string, SoundPtr, std::less<>> cache_;
    std::set<std::string, std::less<>> missing_;
    SoundPtr fallback_;
    bool fallbackTried_ = false;
};

} // namespace cw
