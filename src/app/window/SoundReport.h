#pragma once
// What a run sounded like, for checks: the output's peak and clipped samples, when
// each scene came and the listener volume moved, and per sound its starts, its
// loudest and the stretches it was audible, all on the audio clock (seconds).
#include <filesystem>
#include <string>
#include <vector>

namespace cw {

class AudioLibrary;
class AudioMixer;

class SoundReport {
public:
    // Where the game stands at `clock`: a scene change or a listener change is kept.
    void note(double clock, const std::string& scene, float listener);
    std::string text(const AudioMixer& mixer, const AudioLibrary& library) const;
    bool write(const std::filesystem::path& file, const AudioMixer& mixer, const AudioLibrary& library) const;

private:
    std::string scene_;
    float listener_ = -1;
    bool first_ = true;
    std::vector<std::string> marks_;
};

} // namespace cw
