/*
 * Builds a plain text account of a run's sound, one record a line, each opening with its kind.
 * While the run goes on, note stores scene and listener changes as finished lines. At the end text
 * puts them between the output totals and the figures for each clip, then adds the library's
 * missing names, and write saves the result.
 */
#include "app/window/SoundReport.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

#include "app/window/AudioLibrary.h"
#include "app/window/AudioMixer.h"

namespace cw {

namespace {
// The attribute lets the compiler check the arguments against the pattern. Text past 511
// characters is cut off.
__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
    char line[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}
} // namespace

void SoundReport::note(double clock, const std::string& scene, float listener) {
    // first_ makes the opening call record both values, even an empty scene name or a listener of
    // -1, which equal the members' starting values.
    if (first_ || scene != scene_) marks_.push_back(format("scene %.3f %s\n", clock, scene.c_str()));
    if (first_ || listener != listener_) marks_.push_back(format("listener %.3f %.3f\n", clock, listener));
    scene_ = scene;
    listener_ = listener;
    first_ = false;
}

std::string SoundReport::text(const AudioMixer& mixer, const AudioLibrary& library) const {
    std::string out = format("output %.3f peak %.4f clipped %llu limited %llu\n",
                             static_cast<double>(mixer.framesMixed()) / mixer.outputRate(), mixer.outputPeak(),
                             static_cast<unsigned long long>(mixer.clippedSamples()),
                             static_cast<unsigned long long>(mixer.limitedSamples()));
    for (const std::string& m : marks_) out += m;
    const auto loudest = mixer.loudest();
    for (const auto& [name, heard] : mixer.history()) {
        // A clip in the history without an entry here is still listed, with a loudest of 0.0000.
        auto it = loudest.find(name);
        out += format("clip %s starts %d loudest %.4f\n", name.c_str(), heard.starts, it == loudest.end() ? 0.0f : it->second);
        for (double t : heard.startedAt) out += format("start %s %.3f\n", name.c_str(), t);
        for (const AudioMixer::Span& s : heard.audible) out += format("heard %s %.3f %.3f\n", name.c_str(), s.from, s.to);
    }
    for (const std::string& name : library.missing()) out += format("missing %s\n", name.c_str());
    return out;
}

bool SoundReport::write(const std::filesystem::path& file, const AudioMixer& mixer, const AudioLibrary& library) const {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text(mixer, library);
    // Flushing pushes the buffered bytes out before the stream's state is read, so a failed open
    // or a write error at this point gives false.
    return static_cast<bool>(f.flush());
}

} // namespace cw
